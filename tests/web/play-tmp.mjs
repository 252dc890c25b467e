import { launch, openPage, serve } from './support/site.mjs';
const siteDir = process.argv[2];
const browser = await launch(siteDir);
const site = await serve(siteDir);
const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true };
const SCALE = 390 / 1080, TOP = (844 - 1920 * SCALE) / 2;
const at = (x, y) => ({ x: x * SCALE, y: TOP + (1920 - y) * SCALE });
const context = await browser.newContext(phone);
const page = await openPage(context, site.origin + '/');
const cdp = await context.newCDPSession(page);
const send = (type, pts) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: pts.map((p) => ({ x: p.x, y: p.y, id: 0 })) });
async function tap(p) { await send('touchStart', [p]); await page.waitForTimeout(60); await send('touchEnd', []); await page.waitForTimeout(400); }
let n = 0;
const shot = async (name) => page.screenshot({ path: `/tmp/play/${String(++n).padStart(2,'0')}-${name}.png` });
await page.waitForTimeout(2500);
await shot('start');
// Close the page's × (top right of the card) and answer the lines.
await tap(at(860, 1390));
await page.waitForTimeout(800);
await shot('closed');
for (let i = 0; i < 14; i++) { await tap(at(540, 1250)); await page.waitForTimeout(700); }
await shot('after-lines');
// Tap the plants (left and right pots), then the locked menu entry.
for (const p of [at(150, 700), at(930, 700), at(240, 790)]) { await tap(p); await page.waitForTimeout(1500); }
await shot('plants');
await tap(at(200, 180));
await page.waitForTimeout(600);
await shot('locked');
await tap(at(450, 180));
await page.waitForTimeout(1500);
await shot('talk');
for (let i = 0; i < 6; i++) { await tap(at(540, 1250)); await page.waitForTimeout(700); }
await tap(at(860, 180));
await page.waitForTimeout(1500);
await shot('story');
await tap(at(870, 1250));
await page.waitForTimeout(800);
await tap(at(980, 180));
await page.waitForTimeout(1500);
await shot('settings');
console.log(page.lines.slice(-60).join('\n'));
console.log('errors:', page.errors.join('\n'));
await browser.close(); site.close();
