// The page as a phone's app, in Debian's chromium at 390 x 844 CSS pixels, pixel ratio 3, touch only,
// served by the project's own server (scripts/serve-web) as `make web` serves it:
// - the manifest is one the browser accepts, with the fields an install needs, and every icon it names
//   (and the apple-touch-icon) loads at its stated size;
// - the service worker controls the page after one reload, and with the network gone (the browser
//   offline and the server stopped) a reload still reaches the first frame;
// - a new build is taken whole: while a page of the old one is open every load is the old build, once it
//   is closed every load is the new one, never a mix; a build whose files do not match its list is not
//   taken at all;
// - the WebGL context is lost (the browser's lose-context extension) and given back: meanwhile the game
//   goes on (it saves and syncs when the page is hidden, its sound keeps running), and the picture drawn
//   after is the one drawn before;
// - the phone's edges: the canvas keeps inside the safe area, and the page neither zooms on a double tap,
//   nor selects, nor offers a context menu.
//
//   node app.test.mjs SITE_DIR
// Exits 77 (skipped) with a message when chromium is not installed.
import { spawn, execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, symlinkSync, unlinkSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { fail, setHidden } from './support/site.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '..', '..');
const [siteDir] = process.argv.slice(2);
const chromiumPath = process.env.EMBERISLE_CHROMIUM || '/usr/bin/chromium';
const python = '/usr/bin/python3';
const SKIP = 77;

let server = null;  // scripts/serve-web, while it runs
let work = null;    // the served folder's parent, removed however the test ends
process.on('exit', () => {
  if (server) server.kill();
  if (work) rmSync(work, { recursive: true, force: true });
});

if (!existsSync(chromiumPath)) {
  console.log(`skipped: no chromium at ${chromiumPath} (scripts/install-web-deps installs it)`);
  process.exit(SKIP);
}
if (!siteDir || !existsSync(path.join(siteDir, 'sw.js'))) fail(`no page with its service worker in ${siteDir}: build it with make web-build`);
const { chromium } = await import('playwright-core');

// The site as served: links to the build's files, and this test's scenes under test/. A test that makes
// a new build replaces the links of the files it changes with changed copies.
work = mkdtempSync(path.join(tmpdir(), 'emberisle-app-test-'));
const served = path.join(work, 'site');
mkdirSync(served);
for (const name of readdirSync(siteDir)) symlinkSync(path.resolve(siteDir, name), path.join(served, name));
symlinkSync(path.join(here, 'fixtures'), path.join(served, 'test'));

// scripts/serve-web on one port for the whole test (a service worker belongs to its origin).
const port = await new Promise((resolve) => {
  const probe = createServer().listen(0, '127.0.0.1', () => {
    const p = probe.address().port;
    probe.close(() => resolve(p));
  });
});
const origin = `http://127.0.0.1:${port}`;
async function startServer() {
  server = spawn(python, [path.join(root, 'scripts', 'serve-web'), '--port', String(port), '--root', served],
                 { stdio: ['ignore', 'pipe', 'inherit'] });
  await new Promise((resolve, reject) => {
    server.stdout.once('data', resolve);
    server.once('exit', (code) => reject(new Error('serve-web ended with ' + code)));
  }).catch((e) => fail(e.message));
}
async function stopServer() {
  const ended = new Promise((resolve) => server.once('exit', resolve));
  server.kill();
  await ended;
  server = null;
}

const asRoot = typeof process.getuid === 'function' && process.getuid() === 0;
const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };

async function openPage(context, url = origin + '/') {
  const page = await context.newPage();
  page.lines = [];
  page.errors = [];
  page.on('console', (m) => page.lines.push(m.text()));
  page.on('pageerror', (e) => page.errors.push(e.message));
  await page.goto(url);
  await firstFrame(page, url);
  return page;
}
async function firstFrame(page, what) {
  await page.waitForFunction(() => window.Emberisle && Emberisle.state.firstFrame, null, { timeout: 60000 })
    .catch(() => fail(`${what} drew no first frame; the page said:\n  ${page.lines.join('\n  ')}`));
}
async function waitForLine(page, text, from, timeout = 10000) {
  const end = Date.now() + timeout;
  while (Date.now() < end) {
    if (page.lines.slice(from).includes(text)) return;
    await page.waitForTimeout(50);
  }
  fail(`no console line "${text}" within ${timeout} ms; the page said:\n  ${page.lines.slice(from).join('\n  ')}`);
}
// Polls an async condition in the page (waitForFunction would take its promise for true).
async function waitUntil(page, condition, timeout, failure) {
  const end = Date.now() + timeout;
  while (Date.now() < end) {
    if (await page.evaluate(condition)) return;
    await page.waitForTimeout(100);
  }
  fail(failure);
}
function noErrors(page) {
  if (page.errors.length) fail('page errors: ' + page.errors.join('; '));
}
async function controlled(page) {
  return page.evaluate(() => navigator.serviceWorker.controller !== null);
}
async function workerActive(page) {
  await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
}

// --- The manifest and its icons ---------------------------------------------------------------------------
async function manifestAndIcons(browser) {
  const context = await browser.newContext(phone);
  const page = await openPage(context);
  const cdp = await context.newCDPSession(page);
  const app = await cdp.send('Page.getAppManifest', {});
  if (!app.url.endsWith('/manifest.webmanifest')) fail(`the page names no manifest (got "${app.url}")`);
  if (app.errors.length) fail('the browser finds faults in the manifest: ' + app.errors.map((e) => e.message).join('; '));
  const m = JSON.parse(app.data);
  const want = { name: 'Emberisle', short_name: 'Emberisle', display: 'standalone', orientation: 'portrait', start_url: './' };
  for (const [key, value] of Object.entries(want)) if (m[key] !== value) fail(`manifest ${key} is ${JSON.stringify(m[key])}, not "${value}"`);
  for (const key of ['theme_color', 'background_color'])
    if (!/^#[0-9a-f]{6}$/i.test(m[key] || '')) fail(`manifest ${key} is ${JSON.stringify(m[key])}, not a colour`);
  const has = (size, purpose) => m.icons.some((i) => i.sizes === size && (i.purpose || 'any').split(' ').includes(purpose));
  for (const [size, purpose] of [['192x192', 'any'], ['512x512', 'any'], ['512x512', 'maskable']])
    if (!has(size, purpose)) fail(`the manifest has no ${purpose} icon of ${size}`);
  const apple = await page.evaluate(() => {
    const link = document.querySelector('link[rel="apple-touch-icon"]');
    return link ? { src: link.getAttribute('href'), sizes: link.getAttribute('sizes'), type: 'image/png' } : null;
  });
  if (!apple || apple.sizes !== '180x180') fail('the page has no apple-touch-icon of 180x180');
  // Each icon as the browser loads it: a PNG of the size it is said to be.
  for (const icon of [...m.icons, apple]) {
    const got = await page.evaluate(async (src) => {
      const response = await fetch(new URL(src, document.baseURI));
      if (!response.ok) return { status: response.status };
      const bitmap = await createImageBitmap(await response.blob());
      return { status: 200, type: response.headers.get('Content-Type'), size: bitmap.width + 'x' + bitmap.height };
    }, icon.src);
    if (got.status !== 200) fail(`icon ${icon.src}: ${got.status}`);
    if (got.size !== icon.sizes || got.type !== icon.type) fail(`icon ${icon.src} is ${got.type} ${got.size}, said to be ${icon.type} ${icon.sizes}`);
  }
  noErrors(page);
  await context.close();
}

// --- Offline ------------------------------------------------------------------------------------------------
async function offline(browser) {
  const context = await browser.newContext(phone);
  const page = await openPage(context);
  if (await controlled(page)) fail('a first visit is already controlled by a service worker');
  await workerActive(page);
  await page.reload();
  await firstFrame(page, 'the reload');
  if (!(await controlled(page))) fail('after one reload the service worker does not control the page');

  // No network at all: the browser offline, and the server gone too.
  await stopServer();
  await context.setOffline(true);
  const mark = page.lines.length;
  await page.reload();
  await firstFrame(page, 'the reload without a network');
  const size = await page.evaluate(() => [canvas.width, canvas.height]);
  if (size[0] !== 1170 || size[1] !== 2532) fail(`offline, the canvas is ${size}, not 1170x2532`);
  if (page.lines.slice(mark).some((l) => l.startsWith('web: '))) fail('offline, the page complained: ' + page.lines.slice(mark).join('; '));
  noErrors(page);
  await context.close();
  await startServer();
}

// --- A new build, taken whole ---------------------------------------------------------------------------
// Build B marks its index.html and its page.js; a page shows which build each of the two came from.
function makeBuild(mark, { listDigests = true } = {}) {
  for (const name of ['index.html', 'page.js']) {
    const file = path.join(served, name);
    let text = readFileSync(path.join(siteDir, name), 'utf8');
    text = name === 'index.html' ? text.replace('<title>', `<meta name="test-build" content="${mark}"><title>`)
      : text + `\nwindow.testBuild = '${mark}';\n`;
    unlinkSync(file);
    writeFileSync(file, text);
  }
  if (!listDigests) return null;
  const files = readFileSync(path.join(siteDir, 'sw.js'), 'utf8').match(/const FILES = (\{[^}]*\})/)[1];
  const out = execFileSync(python, [path.join(root, 'frontend', 'web', 'MakeOfflinePage.py'), '--site', served,
    '--template', path.join(root, 'frontend', 'web', 'service-worker.js'), ...Object.keys(JSON.parse(files))], { encoding: 'utf8' });
  return /build ([0-9a-f]+)/.exec(out)[1];
}
async function buildsOf(page) {
  return page.evaluate(() => [(document.querySelector('meta[name="test-build"]') || { content: 'A' }).content, window.testBuild || 'A']);
}
async function ourCaches(page) {
  return page.evaluate(async () => (await caches.keys()).filter((n) => n.startsWith('emberisle-')));
}

// The state the page's worker reaches after the page registered it: "redundant" when its install failed.
async function installOutcome(page) {
  return page.evaluate(async () => {
    const registration = await navigator.serviceWorker.register('sw.js');
    const worker = registration.installing || registration.waiting || registration.active;
    const settled = () => ['installed', 'activated', 'redundant'].includes(worker.state);
    if (!settled()) await new Promise((resolve) => worker.addEventListener('statechange', () => settled() && resolve()));
    return worker.state;
  });
}

async function newBuild(browser) {
  const context = await browser.newContext(phone);
  let page = await openPage(context);
  await workerActive(page);
  await page.reload();
  await firstFrame(page, 'the reload');
  const buildB = makeBuild('B');
  // The page asks for the new worker now, as the browser does on its own after navigations; the new
  // build installs beside the running one. The game's frames hold still meanwhile: this browser draws
  // WebGL in software, a frame of the game then takes about 80 ms of the page's main thread (12 frames
  // a second, timers 60 ms late), and chromium starts the new worker through that thread only after about
  // a minute of it, against under three seconds with the frames held. The old build's page stays open
  // either way, which is what the check is about.
  await page.evaluate(() => Module.pauseMainLoop());
  await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
  await waitUntil(page, async () => (await navigator.serviceWorker.getRegistration()).waiting !== null, 30000,
                  'the new build was not installed beside the running one');
  await page.evaluate(() => Module.resumeMainLoop());
  // While a page of the old build is open, a reload is still the old build, whole.
  let builds = await buildsOf(page);
  if (builds.join() !== 'A,A') fail(`beside a page of the old build, a load got index.html of ${builds[0]} and page.js of ${builds[1]}`);
  await page.reload();
  await firstFrame(page, 'the reload beside a waiting build');
  builds = await buildsOf(page);
  if (builds.join() !== 'A,A') fail(`beside a page of the old build, a reload got index.html of ${builds[0]} and page.js of ${builds[1]}`);

  // Closed: the waiting worker takes over (seen from the old one, still running: nothing waits any more),
  // and the next load is the new build, whole, with only its cache left.
  await page.close();
  const end = Date.now() + 30000;
  let active = false;
  while (!active && Date.now() < end) {
    for (const worker of context.serviceWorkers())
      active ||= await worker.evaluate(() => self.registration.waiting === null && self.registration.active !== null).catch(() => false);
    if (!active) await new Promise((resolve) => setTimeout(resolve, 200));
  }
  if (!active) fail('with the old build\'s page closed, the new build did not take over');
  page = await openPage(context);
  builds = await buildsOf(page);
  if (builds.join() !== 'B,B') fail(`after the new build took over, a load got index.html of ${builds[0]} and page.js of ${builds[1]}`);
  const kept = await ourCaches(page);
  if (kept.join() !== 'emberisle-' + buildB) fail(`the caches are ${kept}, not only emberisle-${buildB}`);
  noErrors(page);
  await context.close();

  // A build whose files changed after its list was made (an upload half done) is not kept at all.
  makeBuild('C');
  makeBuild('D', { listDigests: false });
  const fresh = await browser.newContext(phone);
  page = await openPage(fresh);
  if ((await installOutcome(page)) !== 'redundant') fail('a build whose files do not match its list was kept');
  if ((await ourCaches(page)).length) fail(`a build whose files do not match its list left the caches ${await ourCaches(page)}`);
  noErrors(page);
  await fresh.close();
  // Back to the build as it was made.
  for (const name of ['index.html', 'page.js', 'sw.js']) {
    unlinkSync(path.join(served, name));
    symlinkSync(path.resolve(siteDir, name), path.join(served, name));
  }
}

// --- The WebGL context lost and given back -------------------------------------------------------------
// Two screenshots compared in the page: the share of pixels that differ by more than 24 of 255 in a channel.
async function differingShare(page, a, b) {
  return page.evaluate(async ([a, b]) => {
    async function pixels(base64) {
      const bitmap = await createImageBitmap(await (await fetch('data:image/png;base64,' + base64)).blob());
      const c = new OffscreenCanvas(bitmap.width, bitmap.height).getContext('2d');
      c.drawImage(bitmap, 0, 0);
      return c.getImageData(0, 0, bitmap.width, bitmap.height).data;
    }
    const [p, q] = [await pixels(a), await pixels(b)];
    if (p.length !== q.length) return 1;
    let differing = 0;
    for (let i = 0; i < p.length; i += 4)
      if (Math.max(Math.abs(p[i] - q[i]), Math.abs(p[i + 1] - q[i + 1]), Math.abs(p[i + 2] - q[i + 2])) > 24) ++differing;
    return differing / (p.length / 4);
  }, [a.toString('base64'), b.toString('base64')]);
}

async function contextLoss(browser) {
  const context = await browser.newContext(phone);
  const page = await openPage(context, origin + '/?scene=test/still.json');
  await waitForLine(page, 'ロード', 0);
  await page.touchscreen.tap(195, 100);  // a gesture, so that the sound runs
  await page.waitForTimeout(1000);
  const before = await page.screenshot();
  await page.waitForTimeout(500);
  const share = await differingShare(page, before, await page.screenshot());
  if (share > 0.001) fail(`the still scene is not still: ${(share * 100).toFixed(2)} % of its pixels moved in half a second`);

  let mark = page.lines.length;
  await page.evaluate(() => { window.loseContext = canvas.getContext('webgl').getExtension('WEBGL_lose_context'); loseContext.loseContext(); });
  await waitForLine(page, 'render: the GL context was lost; the game goes on undrawn until it comes back', mark);
  const lost = await page.screenshot();
  if (await differingShare(page, before, lost) < 0.5) fail('the canvas looked the same with its context lost (the comparison sees nothing)');
  // The game goes on meanwhile: hidden, it saves and the storage is synced; its sound is on.
  const syncs = await page.evaluate(() => Emberisle.state.syncsDone);
  mark = page.lines.length;
  await setHidden(page, true);
  await waitForLine(page, 'アプリが中断されたのでセーブ', mark);
  await page.waitForFunction((n) => Emberisle.state.syncsDone > n && !Emberisle.state.syncing, syncs, { timeout: 10000 })
    .catch(() => fail('with the context lost, the save was not synced to the browser storage'));
  await setHidden(page, false);
  await waitForLine(page, 'アプリがバックグラウンドから復帰', mark);
  if (!(await page.evaluate(() => Emberisle.audioStates().every((s) => s === 'running'))))
    fail(`with the context lost, the sound is ${await page.evaluate(() => Emberisle.audioStates())}`);

  mark = page.lines.length;
  await page.evaluate(() => loseContext.restoreContext());
  await waitForLine(page, 'render: the GL context came back; shaders, pictures and glyphs made again', mark);
  await page.waitForTimeout(1000);
  const after = await differingShare(page, before, await page.screenshot());
  if (after > 0.002) fail(`after the context came back ${(after * 100).toFixed(2)} % of the picture differs from before`);
  if (page.lines.slice(mark).some((l) => l.startsWith('texture:') || l.startsWith('text:'))) fail('drawing after the restore complained: ' + page.lines.slice(mark).join('; '));
  noErrors(page);
  await context.close();
}

// --- The phone's edges ----------------------------------------------------------------------------------
async function edges(browser) {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  page.lines = [];
  page.errors = [];
  page.on('pageerror', (e) => page.errors.push(e.message));
  const cdp = await context.newCDPSession(page);
  await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: { top: 47, bottom: 34, left: 0, right: 0 } });
  await page.goto(origin + '/');
  await firstFrame(page, 'the page with a notch');
  const box = await page.evaluate(() => {
    const r = canvas.getBoundingClientRect();
    return { top: r.top, bottom: r.bottom, left: r.left, right: r.right, width: canvas.width, height: canvas.height };
  });
  if (box.top < 47 || box.bottom > 844 - 34 || box.left < 0 || box.right > 390)
    fail(`the canvas reaches under the notch or the home bar: ${JSON.stringify(box)}`);
  if (box.width !== 390 * 3 || box.height !== (844 - 47 - 34) * 3) fail(`the canvas is ${box.width}x${box.height} pixels, not the safe area's`);

  const styles = await page.evaluate(() => {
    const c = getComputedStyle(canvas), h = getComputedStyle(document.documentElement), b = getComputedStyle(document.body);
    return { touch: c.touchAction, select: c.userSelect || c.webkitUserSelect, overscroll: [h.overscrollBehaviorY, b.overscrollBehaviorY] };
  });
  if (styles.touch !== 'none') fail(`the canvas's touch-action is ${styles.touch}: the browser may pan or zoom`);
  if (styles.select !== 'none') fail(`the canvas's user-select is ${styles.select}`);
  if (styles.overscroll.some((o) => o !== 'none')) fail(`overscroll-behavior is ${styles.overscroll}: a pull may refresh the page`);
  const menu = await page.evaluate(() => !canvas.dispatchEvent(new MouseEvent('contextmenu', { bubbles: true, cancelable: true })));
  if (!menu) fail('a long press on the canvas would open the context menu');
  await page.touchscreen.tap(195, 600);
  await page.waitForTimeout(60);
  await page.touchscreen.tap(195, 600);
  await page.waitForTimeout(500);
  const zoom = await page.evaluate(() => [visualViewport.scale, document.getSelection().toString()]);
  if (zoom[0] !== 1) fail(`a double tap zoomed the page to ${zoom[0]}`);
  if (zoom[1] !== '') fail(`a double tap selected "${zoom[1]}"`);
  noErrors(page);
  await context.close();
}

const browser = await chromium.launch({ executablePath: chromiumPath, args: asRoot ? ['--no-sandbox'] : [] });
try {
  await startServer();
  const took = [];
  for (const [what, part] of [['manifest and icons', manifestAndIcons], ['offline after one visit', offline],
    ['a new build taken whole', newBuild], ['context lost and restored', contextLoss], ['safe area and no zoom', edges]]) {
    const start = Date.now();
    await part(browser);
    took.push(`${what} (${((Date.now() - start) / 1000).toFixed(0)} s)`);
  }
  console.log('web app: ' + took.join(', '));
} finally {
  await browser.close();
  if (server) await stopServer();
}
