// The browser build in Debian's chromium, as a phone: the campfire page draws its first frame (and leaves
// a screenshot); its sound waits for the first touch; every sound the page unpacked matches the one the
// desktop plays; a thought composed by an input method in the hidden text field and edited with the
// caret keys and Delete reaches the thinking prompt; the orientation switch turns the picture and a tap on the turned picture still lands on the
// switch. Then a small scene with one ripe nut plant: a tap harvests (the counter's log line), the page
// goes hidden (the game saves and the storage is synced) and visible again, a reload reads the saved count
// back from the browser's storage, and the next harvest counts on from it.
//
//   node browser.test.mjs SITE_DIR SCREENSHOT_PATH
// Exits 77 (skipped) with a message when chromium is not installed.
import { existsSync, readdirSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { device, fail, openPage, portraitPoint, serve, setHidden } from './support/site.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const [siteDir, screenshotPath] = process.argv.slice(2);
const chromiumPath = process.env.EMBERISLE_CHROMIUM || '/usr/bin/chromium';
const SKIP = 77;

if (!existsSync(chromiumPath)) {
  console.log(`skipped: no chromium at ${chromiumPath} (scripts/install-web-deps installs it)`);
  process.exit(SKIP);
}
if (!siteDir || !existsSync(path.join(siteDir, 'index.html'))) fail(`no page in ${siteDir}: build it with make web-build`);
const { chromium } = await import('playwright-core');

// The page as make web serves it, plus this test's scene under /test/ and the desktop's sounds (what the
// page's compressed ones were made from) under /desktop-sounds/.
const desktopSounds = path.join(siteDir, '..', 'generated', 'sounds');
const server = await serve(siteDir, { '/test/': path.join(here, 'fixtures'), '/desktop-sounds/': desktopSounds });
const { origin } = server;

const asRoot = typeof process.getuid === 'function' && process.getuid() === 0;
const browser = await chromium.launch({ executablePath: chromiumPath, args: asRoot ? ['--no-sandbox'] : [] });

async function storageSettled(page) {
  await page.waitForFunction(() => !Emberisle.state.syncing && !Emberisle.state.syncQueued, null, { timeout: 10000 });
}

const centre = { x: 202, y: 360 };

// The campfire's controls, from their screen points in the game's reference pixels (1080 x 1920 portrait,
// 1920 x 1080 landscape, origin at the bottom left), as CSS pixels of this 405 x 720 page.
const PORTRAIT = 405 / 1080;
// Landscape: the canvas is laid out 720 x 405 and turned a quarter turn clockwise, so the picture's x runs
// down the page and its y from the left edge to the right.
function landscapePoint(x, y) {
  return { x: y * PORTRAIT, y: x * PORTRAIT };
}
const THINK_ENTRY = portraitPoint(600, 140);
const SETTINGS_ENTRY = portraitPoint(950, 140);
const THINK_INPUT = portraitPoint(540, 1540);
const THINK_SEND = portraitPoint(680, 1390);
const ORIENTATION_PORTRAIT = portraitPoint(260, 1420);
const ORIENTATION_LANDSCAPE = landscapePoint(680, 580);

// Every sound as the page holds it once decoded, against the desktop's WAV file: the same rate,
// channels and length, the same loudness within 1 dB, and the waveform kept (a signal-to-noise ratio of
// 8 dB or more; the noisy clips of fire, rain and splashes sit near 10 dB, tones above 20 dB).
async function compareSounds(page, names) {
  return page.evaluate(async (names) => {
    function pcm(bytes) {
      const v = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
      let at = 12, format = null;
      while (at + 8 <= v.byteLength) {
        const id = String.fromCharCode(...bytes.subarray(at, at + 4)), size = v.getUint32(at + 4, true);
        if (id === 'fmt ') format = { channels: v.getUint16(at + 10, true), rate: v.getUint32(at + 12, true) };
        if (id === 'data') return { ...format, samples: new Int16Array(bytes.slice(at + 8, at + 8 + size).buffer) };
        at += 8 + size + (size & 1);
      }
      return null;
    }
    const out = [];
    for (const name of names) {
      const page = pcm(Module.FS.readFile('/generated/sounds/' + name + '.wav'));
      const desk = pcm(new Uint8Array(await (await fetch('/desktop-sounds/' + name + '.wav')).arrayBuffer()));
      let signal = 0, noise = 0, pagePower = 0;
      const n = Math.min(page.samples.length, desk.samples.length);
      for (let i = 0; i < n; ++i) {
        const d = desk.samples[i], p = page.samples[i];
        signal += d * d;
        pagePower += p * p;
        noise += (d - p) * (d - p);
      }
      out.push({ name, rate: [page.rate, desk.rate], channels: [page.channels, desk.channels],
                 length: [page.samples.length, desk.samples.length],
                 loudnessDb: 10 * Math.log10(Math.max(pagePower, 1) / Math.max(signal, 1)),
                 snrDb: 10 * Math.log10(Math.max(signal, 1) / Math.max(noise, 1)) });
    }
    return out;
  }, names);
}

function soundErrors(page) {
  return page.lines.filter((l) => l.startsWith('sound:'));
}

try {
  // The campfire, drawn at the device pixel ratio; its sound starts with the first touch.
  {
    const context = await browser.newContext(device);
    const page = await openPage(context, origin + '/');
    const size = await page.evaluate(() => [canvas.width, canvas.height]);
    if (size[0] !== 810 || size[1] !== 1440) fail(`the canvas is ${size} pixels, not 810x1440 at pixel ratio 2`);
    if (await page.evaluate(() => getComputedStyle(document.getElementById('loading')).display) !== 'none')
      fail('the progress bar is still in the way after the first frame');
    await page.waitForTimeout(1500);
    if (screenshotPath) await page.screenshot({ path: screenshotPath });

    // Headless chromium lets sound start without a gesture whatever its autoplay policy says, so the
    // contexts are put back to where a phone holds them until the first touch ends.
    const made = await page.evaluate(async () => {
      await Promise.all(Emberisle.audioContexts().map((c) => c.suspend()));
      return Emberisle.audioStates();
    });
    if (made.length === 0) fail('the game made no audio context');
    await page.touchscreen.tap(centre.x, centre.y);
    await page.waitForFunction(() => Emberisle.audioStates().every((s) => s === 'running'), null, { timeout: 5000 })
      .catch(() => fail('the end of the first touch did not start the sound'));
    await setHidden(page, true);
    await page.waitForFunction(() => Emberisle.audioStates().every((s) => s === 'suspended'), null, { timeout: 5000 })
      .catch(() => fail('the sound went on while the page was hidden'));
    await setHidden(page, false);
    await page.waitForFunction(() => Emberisle.audioStates().every((s) => s === 'running'), null, { timeout: 5000 })
      .catch(() => fail('the sound did not come back with the page'));

    const names = readdirSync(desktopSounds).filter((f) => f.endsWith('.wav')).map((f) => f.slice(0, -4));
    if (names.length === 0) fail(`no sounds in ${desktopSounds}`);
    // The page decodes its sounds after the first frame; the fire's and the music's loops, asked for at
    // the first frame, wait for theirs and then play.
    await page.waitForFunction(() => Emberisle.state.sounds, null, { timeout: 20000 })
      .catch(() => fail('the page did not finish decoding its sounds within 20 s of the first frame'));
    const unpacked = await page.evaluate(() => Emberisle.state.sounds);
    if (unpacked.decoded !== names.length || unpacked.failed !== 0)
      fail(`the page decoded ${unpacked.decoded} of ${names.length} sounds (${unpacked.failed} failed)`);
    if (unpacked.startedLate < 2 || unpacked.lateStillPlaying < 2)
      fail(`of the loops asked for before their sound was decoded, ${unpacked.startedLate} started and ` +
           `${unpacked.lateStillPlaying} still play (the fire's and the music's should)`);
    for (const c of await compareSounds(page, names)) {
      if (c.rate[0] !== c.rate[1] || c.channels[0] !== c.channels[1] || c.length[0] !== c.length[1])
        fail(`${c.name}: the page's sound is ${c.rate[0]} Hz x ${c.channels[0]}, ${c.length[0]} samples; ` +
             `the desktop's ${c.rate[1]} Hz x ${c.channels[1]}, ${c.length[1]} samples`);
      if (Math.abs(c.loudnessDb) > 1 || !(c.snrDb >= 8))
        fail(`${c.name}: the page's sound differs from the desktop's (loudness ${c.loudnessDb.toFixed(2)} dB, ` +
             `signal to noise ${c.snrDb.toFixed(1)} dB)`);
    }
    if (soundErrors(page).length) fail('sound errors: ' + soundErrors(page).join('; '));
    if (page.errors.length) fail('page errors: ' + page.errors.join('; '));
    await context.close();
  }

  // A thought in Japanese, composed by an input method in the hidden text field.
  {
    const context = await browser.newContext(device);
    const page = await openPage(context, origin + '/');
    await page.waitForTimeout(500);
    await page.touchscreen.tap(THINK_ENTRY.x, THINK_ENTRY.y);
    await page.waitForTimeout(1800);  // the prompt slides in
    await page.touchscreen.tap(THINK_INPUT.x, THINK_INPUT.y);
    await page.waitForFunction(() => document.activeElement && document.activeElement.id === 'text-entry', null, { timeout: 3000 })
      .catch(() => fail('tapping the thought field did not give the hidden text field the keyboard'));
    const cdp = await context.newCDPSession(page);
    await cdp.send('Input.imeSetComposition', { text: 'ひのこ', selectionStart: 3, selectionEnd: 3 });
    await cdp.send('Input.imeSetComposition', { text: '火の粉', selectionStart: 3, selectionEnd: 3 });
    await cdp.send('Input.insertText', { text: '火の粉' });
    await page.waitForTimeout(200);
    // The keys that edit the thought as on the desktop, each in a frame of its own: "火の粉|" becomes
    // "火|粉" (two to the left, Delete), "花|火粉" (Home, typed), "花火|" (right, Delete), "花火だ" (Home,
    // End, typed); a key that went missing leaves another text.
    const edits = [['ArrowLeft'], ['ArrowLeft'], ['Delete'], ['Home'], ['type', '花'], ['ArrowRight'], ['Delete'],
                   ['Home'], ['End'], ['type', 'だ']];
    for (const [what, text] of edits) {
      if (what === 'type') await page.keyboard.insertText(text);
      else await page.keyboard.press(what);
      await page.waitForTimeout(150);
    }
    const mark = page.lines.length;
    await page.touchscreen.tap(THINK_SEND.x, THINK_SEND.y);
    await page.waitForLine('花火だ', mark, 5000);
    if (page.lines.slice(mark).includes('入力無し')) fail('the thought arrived empty');
    if (page.errors.length) fail('page errors: ' + page.errors.join('; '));
    await context.close();
  }

  // The orientation switch turns the picture inside the page, and a tap on the turned picture still lands.
  {
    const context = await browser.newContext(device);
    const page = await openPage(context, origin + '/');
    await page.waitForTimeout(500);
    await page.touchscreen.tap(SETTINGS_ENTRY.x, SETTINGS_ENTRY.y);
    await page.waitForTimeout(1500);  // the menu slides in
    await page.touchscreen.tap(ORIENTATION_PORTRAIT.x, ORIENTATION_PORTRAIT.y);
    await page.waitForFunction(() => Emberisle.state.rotated, null, { timeout: 3000 })
      .catch(() => fail('the orientation switch did not turn the picture'));
    const turned = await page.evaluate(() => [canvas.width, canvas.height, canvas.style.transform]);
    if (turned[0] !== 1440 || turned[1] !== 810 || !turned[2].includes('rotate(90deg)'))
      fail(`the landscape canvas is ${turned[0]}x${turned[1]} with "${turned[2]}", not 1440x810 turned a quarter`);
    await page.waitForTimeout(800);
    if (screenshotPath) await page.screenshot({ path: screenshotPath.replace(/\.png$/, '-landscape.png') });
    await page.touchscreen.tap(ORIENTATION_LANDSCAPE.x, ORIENTATION_LANDSCAPE.y);
    await page.waitForFunction(() => !Emberisle.state.rotated, null, { timeout: 3000 })
      .catch(() => fail('a tap on the switch in the turned picture did not reach it'));
    const back = await page.evaluate(() => [canvas.width, canvas.height, canvas.style.transform]);
    if (back[0] !== 810 || back[1] !== 1440 || back[2] !== '') fail(`back in portrait the canvas is ${back}`);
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
  console.log('web: first frame, sound on the first touch, unpacked sounds, composed and edited thought, orientation, harvest, save on hiding, count restored after reload');
} finally {
  await browser.close();
  server.close();
}
