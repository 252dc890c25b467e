// How long a phone waits for the campfire's first frame, in Debian's chromium over a network throttled to
// 10 Mbit/s each way with 40 ms of latency (the DevTools protocol's Network.emulateNetworkConditions),
// with the page served by scripts/serve-web as `make web` serves it:
// - a first visit (a fresh browser profile): the time from the navigation to the first frame, the bytes
//   the page transferred until then, and the bytes its service worker transferred afterwards to keep
//   the build (mostly 304s for what the page has just downloaded);
// - a repeat visit, from the service worker's cache: the time to the first frame, throttled and not
//   (chromium's emulation also slows the answers the worker gives from its cache).
// Each figure is the median of RUNS (default 5). Prints one line per figure with its goal.
//
//   node bench/web/page-load.mjs SITE_DIR [RUNS]
import { spawn } from 'node:child_process';
import { createRequire } from 'node:module';
import { existsSync } from 'node:fs';
import { createServer } from 'node:net';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '..', '..');
const require = createRequire(path.join(root, 'tests', 'web', 'package.json'));
const { chromium } = require('playwright-core');
const [siteDir, runsText = '5'] = process.argv.slice(2);
const runs = Number(runsText);
const chromiumPath = process.env.EMBERISLE_CHROMIUM || '/usr/bin/chromium';

let server = null;
function fail(message) {
  console.error('page-load: ' + message);
  process.exit(1);
}
process.on('exit', () => { if (server) server.kill(); });
if (!siteDir || !existsSync(path.join(siteDir, 'sw.js')) || !(runs > 0)) fail('usage: page-load.mjs SITE_DIR [RUNS]');

const port = await new Promise((resolve) => {
  const probe = createServer().listen(0, '127.0.0.1', () => {
    const p = probe.address().port;
    probe.close(() => resolve(p));
  });
});
server = spawn('/usr/bin/python3', [path.join(root, 'scripts', 'serve-web'), '--port', String(port), '--root', siteDir],
               { stdio: ['ignore', 'pipe', 'inherit'] });
await new Promise((resolve) => server.stdout.once('data', resolve));
const url = `http://127.0.0.1:${port}/`;

const NETWORK = { offline: false, latency: 40, downloadThroughput: 10e6 / 8, uploadThroughput: 10e6 / 8 };
const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };

// One visit (throttled unless said otherwise): milliseconds from the navigation to the first frame, and
// bytes received.
async function visit(context, throttled = true) {
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  if (throttled) await cdp.send('Network.emulateNetworkConditions', NETWORK);
  let bytes = 0;
  cdp.on('Network.loadingFinished', (e) => { bytes += e.encodedDataLength; });
  await page.goto(url);
  await page.waitForFunction(() => window.Emberisle && Emberisle.state.firstFrame, null, { timeout: 120000 });
  const ms = await page.evaluate(() => Emberisle.state.firstFrameMs);
  return { page, ms, bytes };
}

// What the service worker fetched to keep the build, by its own resource timings.
async function workerBytes(context, page) {
  await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
  const [worker] = context.serviceWorkers();
  if (!worker) fail('no service worker runs after the first visit');
  return worker.evaluate(() => performance.getEntriesByType('resource').reduce((sum, e) => sum + e.transferSize, 0));
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const asRoot = typeof process.getuid === 'function' && process.getuid() === 0;
const browser = await chromium.launch({ executablePath: chromiumPath, args: asRoot ? ['--no-sandbox'] : [] });
const first = [], firstBytes = [], keptBytes = [], repeat = [], repeatFree = [];
try {
  for (let run = 0; run < runs; ++run) {
    const context = await browser.newContext(phone);
    const one = await visit(context);
    first.push(one.ms);
    firstBytes.push(one.bytes);
    keptBytes.push(await workerBytes(context, one.page));
    await one.page.close();
    const again = await visit(context);
    if (!(await again.page.evaluate(() => navigator.serviceWorker.controller !== null))) fail('the repeat visit was not served by the service worker');
    repeat.push(again.ms);
    await again.page.close();
    const free = await visit(context, false);
    repeatFree.push(free.ms);
    await context.close();
  }
} finally {
  await browser.close();
  server.kill();
  server = null;
}
const s = (ms) => (ms / 1000).toFixed(2) + ' s';
const mb = (b) => (b / 1e6).toFixed(2) + ' MB';
console.log(`page load over 10 Mbit/s with 40 ms latency, median of ${runs} (chromium ${browser.version()}):`);
console.log(`  first visit: first frame after ${s(median(first))}; transferred until then ${mb(median(firstBytes))} (goal: at most 3 MB)`);
console.log(`               then kept for offline play by the service worker: ${mb(median(keptBytes))} more`);
console.log(`  repeat visit, from the service worker's cache: first frame after ${s(median(repeat))} (goal: at most 1 s)`);
console.log(`               the same without the network's throttling (which also slows what the worker serves): ${s(median(repeatFree))}`);
