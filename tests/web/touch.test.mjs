// The browser build on a phone played by touch alone: a 390 x 844 page at pixel ratio 3 with touch and no
// mouse or keys. The walk scene is played to its end (a drag walks to the well while a second finger comes
// and goes, the action button inspects it, a drag walks home, and back at the campfire the walk's done
// flag is in the save), with a screenshot of the controls in use on the way; the dance scene's step is
// danced by touch.
//
//   node touch.test.mjs SITE_DIR SCREENSHOT_PATH
// Exits 77 (skipped) with a message when chromium is not installed.
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { pixelAt } from './support/pixels.mjs';
import { fail, launch, openPage, serve } from './support/site.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const [siteDir, screenshotPath] = process.argv.slice(2);
const browser = await launch(siteDir);
// The page as make web serves it, and the game's own scenes under /scenes/ for "?scene=".
const site = await serve(siteDir, { '/scenes/': path.join(here, '..', '..', 'content', 'scenes') });

const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };

// The game's reference pixels (1080 x 1920, origin bottom left) as CSS pixels of the phone's page: the
// 9:16 picture spans the page's width and sits in the middle of its height.
const SCALE = phone.viewport.width / 1080;
const TOP = (phone.viewport.height - 1920 * SCALE) / 2;
function at(x, y) {
  return { x: x * SCALE, y: TOP + (1920 - y) * SCALE };
}
const STICK = at(300, 1100);   // over nothing but the island: where a thumb starts a walk
const ANSWER = at(150, 1300);  // a tap here answers a spoken line and touches nothing else
const ACTION = at(930, 880);   // the action button (しらべる, おどる ...) while it shows
const PANEL = at(300, 250);    // inside the speech panel, under its text
const ACTION_FACE = at(930, 800);  // its cream face under the word, where the island shows while it is hidden
const DANCE = { Left: at(320, 540), Down: at(540, 340), Right: at(760, 540), Up: at(540, 740) };

// Fingers through the DevTools protocol: what a touch screen sends, with no mouse events.
class Fingers {
  constructor(cdp) { this.cdp = cdp; }
  send(type, points) {
    return this.cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points.map((p) => ({ x: p.x, y: p.y, id: p.id ?? 0 })) });
  }
  // `down` and `move` list every finger that is down (a second finger: `down` with both); `up` lists the
  // fingers that lift, or none for all of them.
  down(...p) { return this.send('touchStart', p); }
  move(...p) { return this.send('touchMove', p); }
  up(...lifting) { return this.send('touchEnd', lifting); }
  async tap(p) {
    await this.down(p);
    await new Promise((r) => setTimeout(r, 60));
    await this.up();
  }
}

async function openScene(name) {
  const context = await browser.newContext(phone);
  const page = await openPage(context, `${site.origin}/?scene=/scenes/${name}.json`);
  page.fingers = new Fingers(await context.newCDPSession(page));
  page.saw = (text) => page.lines.some((l) => l === text);
  return page;
}

async function closeScene(page) {
  if (page.errors.length) fail('the page threw: ' + page.errors.join('; '));
  await page.context().close();
}

// Taps the answer spot every 0.6 s for `seconds`, or until the console says `until`.
async function answer(page, seconds, until) {
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    if (until && page.saw(until)) return;
    await page.fingers.tap(ANSWER);
    await page.waitForTimeout(540);
  }
  if (until && !page.saw(until)) fail(`no "${until}" after ${seconds} s of answering; the page said:\n  ${page.lines.join('\n  ')}`);
}

// Whether a spoken line's panel shows: its cream instead of the island behind it.
async function panelShows(page) {
  const [r, g, b] = await pixelAt(page, PANEL);
  return r > 225 && g > 205 && b > 175 && r - b > 8;
}

// Answers spoken lines until the panel has been gone for 1.5 s (it fades out between two lines), after it
// has shown at least once; at most `seconds`.
async function answerAll(page, seconds) {
  const end = Date.now() + seconds * 1000;
  let seen = false, quietSince = null;
  while (Date.now() < end) {
    if (await panelShows(page)) {
      seen = true;
      quietSince = null;
      await page.fingers.tap(ANSWER);
      await page.waitForTimeout(400);
    } else {
      quietSince = quietSince ?? Date.now();
      if (seen && Date.now() - quietSince > 1500) return;
      await page.waitForTimeout(100);
    }
  }
  fail(`the story was still talking (or never spoke) after ${seconds} s; the page said:\n  ${page.lines.join('\n  ')}`);
}

// Whether the action button shows, as the player sees it: its cream face instead of sky or grass.
async function actionShows(page) {
  const [r, g, b] = await pixelAt(page, ACTION_FACE);
  return r > 225 && g > 205 && b > 175 && r - b > 8;
}

// A drag from the stick's spot by (dx, dy) CSS pixels, held until `done()` holds (at most `seconds`);
// `whileHeld` runs before it lifts. With `secondFinger`, another finger goes down on the island soon after,
// drags the other way and lifts, which must change nothing. Says whether `done()` came true.
async function drag(page, dx, dy, seconds, { done = null, whileHeld = null, secondFinger = false } = {}) {
  const f = page.fingers;
  await f.down(STICK);
  const held = { x: STICK.x + dx, y: STICK.y + dy };
  for (let i = 1; i <= 4; ++i) {
    await f.move({ x: STICK.x + (dx * i) / 4, y: STICK.y + (dy * i) / 4 });
    await page.waitForTimeout(25);
  }
  if (secondFinger) {
    const other = { ...at(700, 1300), id: 1 };
    await page.waitForTimeout(300);
    await f.down(held, other);
    const moved = { ...other, x: other.x - dx, y: other.y - dy };
    await f.move(held, moved);
    await page.waitForTimeout(300);
    await f.up(moved);
  }
  const end = Date.now() + seconds * 1000 - 100;
  let ok = false;
  while (Date.now() < end && !(ok = done ? await done() : false)) await page.waitForTimeout(done ? 30 : 50);
  if (whileHeld) await whileHeld();
  await f.up();
  return ok;
}

async function playWalk() {
  const page = await openScene('explore_walk');
  await answerAll(page, 40);  // the arrival's two lines
  if (await actionShows(page)) fail('the action button shows before there is anything to inspect');
  // Up the path, through the sun, to the well, until the action button shows.
  // A second finger on the way neither turns the walk round nor takes the stick.
  if (!(await drag(page, 0, -70, 30, { done: () => actionShows(page), secondFinger: true }))) fail('the walk did not reach the well');
  await page.waitForTimeout(200);
  await page.fingers.tap(ACTION);  // しらべる
  // The picture for the README: the stick held while the first line types out (the character listens,
  // so it stays by the well), the action button by the well, the jump and menu buttons.
  await page.waitForTimeout(100);
  await drag(page, 45, -45, 0.3, {
    whileHeld: async () => {
      if (screenshotPath) await page.screenshot({ path: screenshotPath });
    },
  });
  await answerAll(page, 60);
  if (!page.saw('item7を取得した')) fail('the well did not give the memory');
  if (!page.saw('item3を取得した')) fail('the well did not give the body');
  const lines = page.lines.length;
  const home = () => page.lines.slice(lines).includes('ロード');  // the campfire's saved state is read
  if (!(await drag(page, 0, 70, 40, { done: home }))) fail('the walk did not end at the campfire: ' + page.lines.slice(lines).join(' | '));
  // The walk's done flag, as the campfire keeps it: its marker is on and saved when the page goes hidden.
  await page.waitForTimeout(1500);
  await page.evaluate(() => {
    Object.defineProperty(document, 'hidden', { value: true, configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  await page.waitForFunction(() => Emberisle.state.syncsDone > 0 && !Emberisle.state.syncing, null, { timeout: 10000 });
  const saved = await page.evaluate(() => {
    const dir = '/data';
    for (const name of Module.FS.readdir(dir)) {
      if (name.endsWith('.json')) return JSON.parse(Module.FS.readFile(dir + '/' + name, { encoding: 'utf8' })).values;
    }
    return null;
  });
  const flag = saved && saved.Chapter2WalkDone;
  if (!flag || Object.values(flag)[0] !== 1) fail('the save does not hold the walk as done: ' + JSON.stringify(flag));
  console.log('walk: played to its end by touch; the save holds Chapter2WalkDone');
  await closeScene(page);
}

async function playDance() {
  const page = await openScene('explore_dance');
  await answerAll(page, 40);
  if (!(await drag(page, 0, -55, 20, { done: () => actionShows(page) }))) fail('the walk did not reach the stage');
  await page.waitForTimeout(200);
  await page.fingers.tap(ACTION);  // おどる
  await answer(page, 30, 'canPush');
  for (const name of ['Left', 'Down', 'Right', 'Up']) {
    await page.fingers.tap(DANCE[name]);
    await page.waitForTimeout(250);
  }
  const end = Date.now() + 3000;
  while (!page.saw('コンプリート') && Date.now() < end) await page.waitForTimeout(100);
  if (!page.saw('コンプリート')) fail('the dance was not completed: ' + page.lines.join(' | '));
  console.log('dance: danced to the end by touch');
  await closeScene(page);
}

try {
  await playWalk();
  await playDance();
} finally {
  await browser.close();
  site.close();
}
