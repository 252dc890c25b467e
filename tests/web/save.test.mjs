// Taking the save out of the browser and bringing it back, as a player moving to a new phone does: the
// settings menu's export button downloads emberisle-save.json holding the whole save; its import button
// opens a file picker; a damaged file is refused with the menu's message and changes nothing; the
// downloaded file, changed, is taken whole: the save before it is kept aside in the browser's storage,
// the game restarts from the file's values, and they are still there after a reload.
//
//   node save.test.mjs SITE_DIR
// Exits 77 (skipped) with a message when chromium is not installed.
import { readFileSync } from 'node:fs';

import { device, fail, launch, openPage, portraitPoint, serve } from './support/site.mjs';

const [siteDir] = process.argv.slice(2);
const browser = await launch(siteDir);
const site = await serve(siteDir);

// The settings menu, open: its panel's centre lies 400 below the top of the picture.
const SETTINGS_ENTRY = portraitPoint(950, 140);
const EXPORT = portraitPoint(540 - 180, 1520 - 190);
const IMPORT = portraitPoint(540 + 180, 1520 - 190);

async function openSettings(page) {
  await page.touchscreen.tap(SETTINGS_ENTRY.x, SETTINGS_ENTRY.y);
  await page.waitForTimeout(1500);  // the menu slides in
}

// The text of the message label under the save buttons is the game's; the log says the same in its words.
async function importFile(page, name, text) {
  const mark = page.lines.length;
  const [chooser] = await Promise.all([page.waitForEvent('filechooser', { timeout: 5000 }),
                                       page.touchscreen.tap(IMPORT.x, IMPORT.y)]);
  await chooser.setFiles({ name, mimeType: 'application/json', buffer: Buffer.from(text) });
  return mark;
}

const storedSave = (page) => page.evaluate(() => new TextDecoder().decode(Module.FS.readFile('/data/settings.json')));
const keptAside = (page) => page.evaluate(() => Module.FS.readdir('/data').filter((n) => n.includes('.before-import-')));

try {
  const context = await browser.newContext({ ...device, acceptDownloads: true });
  let page = await openPage(context, site.origin + '/');
  await page.waitForLine('ロード');
  await page.waitForTimeout(500);
  await openSettings(page);

  // Export: a download of the whole save.
  let mark = page.lines.length;
  const [download] = await Promise.all([page.waitForEvent('download', { timeout: 5000 }),
                                        page.touchscreen.tap(EXPORT.x, EXPORT.y)]);
  if (download.suggestedFilename() !== 'emberisle-save.json') fail(`the download is named ${download.suggestedFilename()}`);
  const exported = readFileSync(await download.path(), 'utf8');
  const save = JSON.parse(exported);
  if (save.format !== 'emberisle settings' || !save.values.ScoreKinomi || !save.values.Hp)
    fail('the download is not the whole save:\n' + exported.slice(0, 400));
  await page.waitForLine('セーブを書き出した: ダウンロード: emberisle-save.json', mark);

  // A damaged file: refused, nothing changes.
  const before = await storedSave(page);
  mark = await importFile(page, 'broken.json', exported.slice(0, exported.length / 2));
  await page.waitForLine(/^セーブの読み込みを断った: broken\.json: not valid JSON/, mark);
  await page.waitForTimeout(300);
  if (page.lines.slice(mark).includes('ロード')) fail('a damaged file restarted the game');
  if (await storedSave(page) !== before) fail('a damaged file changed the save');
  if ((await keptAside(page)).length) fail('a damaged file set the save aside');

  // The downloaded file with 42 nuts: taken whole, the old save kept aside, the game restarted from it.
  save.values.ScoreKinomi = { int: 42 };
  mark = await importFile(page, 'emberisle-save.json', JSON.stringify(save, null, 2));
  await page.waitForLine('セーブを読み込んだ: emberisle-save.json', mark);
  const applied = await page.waitForLine(/^save import: applied; the save before it is kept as '\/data\/settings\.json\.before-import-/, mark);
  await page.waitForLine('ロード', mark);
  if (!(await storedSave(page)).includes('"ScoreKinomi": {\n      "int": 42\n    }')) fail('the imported save is not the stored one');
  if ((await keptAside(page)).length !== 1) fail('the save before the import was not kept aside: ' + applied);
  await page.waitForFunction(() => !Emberisle.state.syncing && !Emberisle.state.syncQueued, null, { timeout: 10000 });

  // From the browser's storage after a reload.
  await page.reload();
  await page.waitForFunction(() => window.Emberisle && Emberisle.state.firstFrame, null, { timeout: 60000 });
  if (!(await storedSave(page)).includes('"ScoreKinomi": {\n      "int": 42\n    }')) fail('the imported save did not survive a reload');
  if (page.errors.length) fail('page errors: ' + page.errors.join('; '));
  await context.close();
  console.log('web: save exported as a download, a damaged file refused, a save imported whole and kept after a reload');
} finally {
  await browser.close();
  site.close();
}
