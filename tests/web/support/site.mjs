// What a browser test of the page needs around it: the built site served on a local port, Debian's
// chromium (with --no-sandbox only when running as root), and pages whose console lines are kept.
import { createReadStream, existsSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import path from 'node:path';

export const SKIP = 77;
export const device = { viewport: { width: 405, height: 720 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true };

export function fail(message) {
  console.error('FAIL: ' + message);
  process.exit(1);
}

// Exits 77 (skipped) when chromium is missing; fails when the site was not built.
export async function launch(siteDir) {
  const chromiumPath = process.env.EMBERISLE_CHROMIUM || '/usr/bin/chromium';
  if (!existsSync(chromiumPath)) {
    console.log(`skipped: no chromium at ${chromiumPath} (scripts/install-web-deps installs it)`);
    process.exit(SKIP);
  }
  if (!siteDir || !existsSync(path.join(siteDir, 'index.html'))) fail(`no page in ${siteDir}: build it with make web-build`);
  const { chromium } = await import('playwright-core');
  const asRoot = typeof process.getuid === 'function' && process.getuid() === 0;
  return chromium.launch({ executablePath: chromiumPath, args: asRoot ? ['--no-sandbox'] : [] });
}

const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.json': 'application/json' };

// The site's files by name, as make web serves them, and other folders' files under path prefixes
// (`{ '/scenes/': dir }`); resolves to { origin, close }.
export async function serve(siteDir, mounts = {}) {
  const server = createServer((req, res) => {
    const url = new URL(req.url, 'http://localhost');
    const mount = Object.keys(mounts).find((prefix) => url.pathname.startsWith(prefix));
    const file = mount ? path.join(mounts[mount], path.basename(url.pathname))
      : path.join(siteDir, url.pathname === '/' ? 'index.html' : path.basename(url.pathname));
    if (!existsSync(file) || !statSync(file).isFile()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-store' });
    createReadStream(file).pipe(res);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { origin: `http://127.0.0.1:${server.address().port}`, close: () => server.close() };
}

// A page at `url` once it has drawn its first frame; page.lines holds its console, page.waitForLine(test)
// waits for a line that equals a string or matches a RegExp, counting from line `from`.
export async function openPage(context, url) {
  const page = await context.newPage();
  const lines = [];
  const errors = [];
  page.on('console', (m) => lines.push(m.text()));
  page.on('pageerror', (e) => errors.push(e.message));
  page.lines = lines;
  page.errors = errors;
  page.waitForLine = async (wanted, from = 0, timeout = 10000) => {
    const matches = (l) => (wanted instanceof RegExp ? wanted.test(l) : l === wanted);
    const end = Date.now() + timeout;
    while (Date.now() < end) {
      const found = lines.slice(from).find(matches);
      if (found !== undefined) return found;
      await page.waitForTimeout(50);
    }
    fail(`no console line ${wanted} within ${timeout} ms; the page said:\n  ${lines.slice(from).join('\n  ')}`);
  };
  await page.goto(url);
  await page.waitForFunction(() => window.Emberisle && Emberisle.state.firstFrame, null, { timeout: 60000 });
  return page;
}

// A point of the game's reference picture (1080 x 1920 portrait, origin at the bottom left) as CSS pixels
// of the 405 x 720 page.
export function portraitPoint(x, y) {
  const scale = 405 / 1080;
  return { x: x * scale, y: 720 - y * scale };
}

// Headless chromium keeps its pages visible; the page's own visibility event is what the game hears.
export async function setHidden(page, hidden) {
  await page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { value: h, configurable: true });
    Object.defineProperty(document, 'visibilityState', { value: h ? 'hidden' : 'visible', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}
