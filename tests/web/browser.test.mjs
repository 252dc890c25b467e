// The browser build in Debian's chromium: the campfire page draws its first frame (and leaves a
// screenshot), then a small scene with one ripe nut plant: a tap harvests (the counter's log line), the
// page goes hidden (the game saves and the storage is synced) and visible again, a reload reads the
// saved count back from the browser's storage, and the next harvest counts on from it.
//
//   node harvest.test.mjs SITE_DIR SCREENSHOT_PATH
// Exits 77 (skipped) with a message when chromium is not installed.
import { createReadStream, existsSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const [siteDir, screenshotPath] = process.argv.slice(2);
const chromiumPath = process.env.EMBERISLE_CHROMIUM || '/usr/bin/chromium';
const SKIP = 77;

function fail(message) {
  console.error('FAIL: ' + message);
  process.exit(1);
}

if (!existsSync(chromiumPath)) {
  console.log(`skipped: no chromium at ${chromiumPath} (scripts/install-web-deps installs it)`);
  process.exit(SKIP);
}
if (!siteDir || !existsSync(path.join(siteDir, 'index.html'))) fail(`no page in ${siteDir}: build it with make web-build`);
const { chromium } = await import('playwright-core');

// The page as make web serves it, plus this test's scene under /test/.
const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.json': 'application/json' };
const server = createServer((req, res) => {
  const url = new URL(req.url, 'http://localhost');
  const file = url.pathname.startsWith('/test/')
    ? path.join(here, 'fixtures', path.basename(url.pathname))
    : path.join(siteDir, url.pathname === '/' ? 'index.html' : path.basename(url.pathname));
  if (!existsSync(file) || !statSync(file).isFile()) {
    res.writeHead(404).end();
    return;
  }
  res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-store' });
  createReadStream(file).pipe(res);
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const origin = `http://127.0.0.1:${server.address().port}`;

const asRoot = typeof process.getuid === 'function' && process.getuid() === 0;
const browser = await chromium.launch({ executablePath: chromiumPath, args: asRoot ? ['--no-sandbox'] : [] });

// A page whose console lines are kept, with a wait for a line to appear.
async function openPage(context, url) {
  const page = await context.newPage();
  const lines = [];
  const errors = [];
  page.on('console', (m) => lines.push(m.text()));
  page.on('pageerror', (e) => errors.push(e.message));
  page.lines = lines;
  page.errors = errors;
  page.waitForLine = async (text, from = 0, timeout = 10000) => {
    const end = Date.now() + timeout;
    while (Date.now() < end) {
      if (lines.slice(from).some((l) => l === text)) return;
      await page.waitForTimeout(50);
    }
    fail(`no console line "${text}" within ${timeout} ms; the page said:\n  ${lines.slice(from).join('\n  ')}`);
  };
  await page.goto(url);
  await page.waitForFunction(() => window.Emberisle && Emberisle.state.firstFrame, null, { timeout: 60000 });
  return page;
}

// Headless chromium keeps its pages visible; the page's own visibility event is what the game hears.
async function setHidden(page, hidden) {
  await page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { value: h, configurable: true });
    Object.defineProperty(document, 'visibilityState', { value: h ? 'hidden' : 'visible', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

async function storageSettled(page) {
  await page.waitForFunction(() => !Emberisle.state.syncing && !Emberisle.state.syncQueued, null, { timeout: 10000 });
}

const device = { viewport: { width: 405, height: 720 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true };
const centre = { x: 202, y: 360 };

try {
  // The campfire, drawn at the device pixel ratio.
  {
    const context = await browser.newContext(device);
    const page = await openPage(context, origin + '/');
    const size = await page.evaluate(() => [canvas.width, canvas.height]);
    if (size[0] !== 810 || size[1] !== 1440) fail(`the canvas is ${size} pixels, not 810x1440 at pixel ratio 2`);
    if (await page.evaluate(() => getComputedStyle(document.getElementById('loading')).display) !== 'none')
      fail('the progress bar is still in the way after the first frame');
    await page.waitForTimeout(1500);
    if (screenshotPath) await page.screenshot({ path: screenshotPath });
    if (page.errors.length) fail('page errors: ' + page.errors.join('; '));
    await context.close();
  }

  // Harvest, hide, show, reload: the count comes back from the browser's storage.
  const context = await browser.newContext(device);
  const scene = origin + '/?scene=test/harvest.json';
  let page = await openPage(context, scene);
  await page.waitForLine('ロード');
  let mark = page.lines.length;
  await page.touchscreen.tap(centre.x, centre.y);
  await page.waitForLine('きのみを1個手に入れ合計1個になった', mark);

  const syncsBefore = await page.evaluate(() => Emberisle.state.syncsDone);
  mark = page.lines.length;
  await setHidden(page, true);
  await page.waitForLine('アプリのフォーカスが外れたのでセーブ', mark);
  await page.waitForLine('アプリが中断されたのでセーブ', mark);
  await storageSettled(page);
  const syncsAfter = await page.evaluate(() => Emberisle.state.syncsDone);
  if (syncsAfter <= syncsBefore) fail('hiding the page saved, but the browser storage was not synced');
  mark = page.lines.length;
  await setHidden(page, false);
  await page.waitForLine('アプリがバックグラウンドから復帰', mark);

  await page.reload();
  await page.waitForFunction(() => window.Emberisle && Emberisle.state.firstFrame, null, { timeout: 60000 });
  mark = page.lines.length;
  await page.touchscreen.tap(centre.x, centre.y);
  await page.waitForLine('きのみを1個手に入れ合計2個になった', mark);
  if (page.errors.length) fail('page errors: ' + page.errors.join('; '));
  await context.close();
  console.log('web: harvest, save on hiding, count restored after reload');
} finally {
  await browser.close();
  server.close();
}
