// The browser build's whole frame, drawing included: the campfire page (build/web/site) as a player opens
// it, in Debian's chromium with a phone's 405 x 720 view at the page's own pace. After a warm-up, for
// SECONDS of wall time it counts the frames drawn, times each animation-frame callback of the page that
// drew one (the game frame, the draw list and the WebGL calls on the page's thread) and reads the
// processor time of every process of this browser (page, GPU process with its software GL, browser) from
// the kernel.
// Prints one line: "frames N fps F callback_p50_ms A callback_p99_ms B cpu_ms_per_frame C".
//
//   node bench/web/page-frame.mjs SITE_DIR [SECONDS [WARMUP_SECONDS]]
import { createRequire } from 'node:module';
import { createReadStream, existsSync, readdirSync, readFileSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const require = createRequire(path.join(here, '..', '..', 'tests', 'web', 'package.json'));
const { chromium } = require('playwright-core');
const [siteDir, secondsText = '30', warmupText = '5'] = process.argv.slice(2);
const seconds = Number(secondsText), warmup = Number(warmupText);
const chromiumPath = process.env.EMBERISLE_CHROMIUM || '/usr/bin/chromium';

function fail(message) {
  console.error('page-frame: ' + message);
  process.exit(1);
}
if (!siteDir || !existsSync(path.join(siteDir, 'index.html')) || !(seconds > 0) || !(warmup >= 0))
  fail('usage: page-frame.mjs SITE_DIR [SECONDS [WARMUP_SECONDS]]');

const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };
const server = createServer((req, res) => {
  const name = path.basename(new URL(req.url, 'http://localhost').pathname) || 'index.html';
  const file = path.join(siteDir, name);
  if (!existsSync(file) || !statSync(file).isFile()) {
    res.writeHead(404).end();
    return;
  }
  res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream' });
  createReadStream(file).pipe(res);
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));

// Processor seconds of everything below a process (not the process itself), from /proc (clock ticks of
// 1/100 s): for this script, the browser it started and all of the browser's processes.
function childrenCpuSeconds(root) {
  const children = new Map();
  const own = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    let stat;
    try {
      stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
    } catch {
      continue;  // ended meanwhile
    }
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    const pid = Number(entry), parent = Number(fields[1]);
    own.set(pid, (Number(fields[11]) + Number(fields[12])) / 100);
    if (!children.has(parent)) children.set(parent, []);
    children.get(parent).push(pid);
  }
  let total = -(own.get(root) || 0);
  const stack = [root];
  while (stack.length) {
    const pid = stack.pop();
    total += own.get(pid) || 0;
    stack.push(...(children.get(pid) || []));
  }
  return total;
}

const asRoot = typeof process.getuid === 'function' && process.getuid() === 0;
const browser = await chromium.launch({ executablePath: chromiumPath, args: asRoot ? ['--no-sandbox'] : [] });
try {
  const context = await browser.newContext({ viewport: { width: 405, height: 720 }, deviceScaleFactor: 1, hasTouch: true, isMobile: true });
  // Every animation-frame callback the page asks for is timed, before the page's own scripts run; the
  // callbacks that drew (a game at 30 fps on a 60 Hz display skips every second one) are the frames.
  await context.addInitScript(() => {
    const request = window.requestAnimationFrame.bind(window);
    window.__frameCallbacks = [];
    let drew = false;
    for (const api of [window.WebGLRenderingContext, window.WebGL2RenderingContext]) {
      if (!api) continue;
      const clear = api.prototype.clear;
      api.prototype.clear = function (mask) {
        drew = true;
        return clear.call(this, mask);
      };
    }
    window.requestAnimationFrame = (callback) => request((time) => {
      drew = false;
      const start = performance.now();
      try {
        callback(time);
      } finally {
        if (drew) window.__frameCallbacks.push(performance.now() - start);
      }
    });
  });
  const page = await context.newPage();
  page.on('pageerror', (e) => fail(`the page failed: ${e.message}`));
  await page.goto(`http://127.0.0.1:${server.address().port}/index.html`);
  await page.waitForFunction(() => window.Emberisle && Emberisle.state.firstFrame, null, { timeout: 120000 });
  await page.waitForTimeout(warmup * 1000);
  await page.evaluate(() => { window.__frameCallbacks = []; });
  const cpuBefore = childrenCpuSeconds(process.pid);
  const wallBefore = Date.now();
  await page.waitForTimeout(seconds * 1000);
  const times = await page.evaluate(() => window.__frameCallbacks.slice());
  const wall = (Date.now() - wallBefore) / 1000;
  const cpu = childrenCpuSeconds(process.pid) - cpuBefore;
  if (times.length === 0) fail('the page drew no frames');
  times.sort((a, b) => a - b);
  const at = (p) => times[Math.min(times.length - 1, Math.round((p / 100) * (times.length - 1)))];
  console.log(`frames ${times.length} fps ${(times.length / wall).toFixed(2)} callback_p50_ms ${at(50).toFixed(3)} ` +
              `callback_p99_ms ${at(99).toFixed(3)} cpu_ms_per_frame ${((1000 * cpu) / times.length).toFixed(2)}`);
} finally {
  await browser.close();
  server.close();
}
