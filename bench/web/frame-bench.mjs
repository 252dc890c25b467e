// The frame timer page (build/web/frame-bench, frontend/web/frame-bench.html) in Debian's chromium: each
// run in a fresh page, so that every run does the same work from a fresh start. Prints the program's line
// of each run; scripts/bench-web takes the median.
//
//   node bench/web/frame-bench.mjs PAGE_DIR RUNS ARG...
import { createRequire } from 'node:module';
import { existsSync, readFileSync } from 'node:fs';
import { createServer } from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const require = createRequire(path.join(here, '..', '..', 'tests', 'web', 'package.json'));
const { chromium } = require('playwright-core');
const [pageDir, runsText, ...args] = process.argv.slice(2);
const runs = Number(runsText);
const chromiumPath = process.env.EMBERISLE_CHROMIUM || '/usr/bin/chromium';

function fail(message) {
  console.error('frame-bench: ' + message);
  process.exit(1);
}
if (!pageDir || !existsSync(path.join(pageDir, 'index.html')) || !(runs > 0)) fail('usage: frame-bench.mjs PAGE_DIR RUNS ARG...');
if (args.some((a) => a.includes(','))) fail('an argument holds a comma, which the page splits on');

const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };
const server = createServer((req, res) => {
  const name = path.basename(new URL(req.url, 'http://localhost').pathname) || 'index.html';
  const file = path.join(pageDir, name);
  if (!existsSync(file)) {
    res.writeHead(404).end();
    return;
  }
  res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream' });
  res.end(readFileSync(file));
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const asRoot = typeof process.getuid === 'function' && process.getuid() === 0;
const browser = await chromium.launch({ executablePath: chromiumPath, args: asRoot ? ['--no-sandbox'] : [] });
try {
  for (let run = 0; run < runs; ++run) {
    const page = await browser.newPage();
    const said = [];
    const finished = new Promise((resolve) => page.on('console', (m) => {
      said.push(m.text());
      if (m.text().startsWith('frame bench done')) resolve(m.text());
    }));
    page.on('pageerror', (e) => fail(`the page failed: ${e.message}`));
    await page.goto(`http://127.0.0.1:${server.address().port}/index.html?args=${args.map(encodeURIComponent).join(',')}`);
    let timer;
    const done = await Promise.race([finished, new Promise((resolve) => { timer = setTimeout(resolve, 240000, null); })]);
    clearTimeout(timer);
    if (done !== 'frame bench done 0') fail(`run ${run + 1} did not finish well; the page said:\n  ${said.join('\n  ')}`);
    const line = said.find((l) => l.startsWith('frames '));
    if (!line) fail(`run ${run + 1} printed no figures; the page said:\n  ${said.join('\n  ')}`);
    console.log(line);
    await page.close();
  }
} finally {
  await browser.close();
  server.close();
}
