// The web build's figures on this machine: its size gzipped, the time from
// navigation to the first drawn frame in headless Chromium (fresh profiles,
// the median of several loads), and the frame function's cost over a busy
// run (median and 95th percentile), all of the one site: SITE, else
// GROOVE_WEB_SITE, else build/web. `node tools/web/figures.mjs [SITE]`.
import {readdirSync, readFileSync, statSync} from 'node:fs';
import {join, resolve} from 'node:path';
import {gzipSync} from 'node:zlib';
import {start} from '../../tests/web/harness.mjs';

function files(dir, base = '') {
  return readdirSync(dir).flatMap((n) => {
    const p = join(dir, n);
    return statSync(p).isDirectory() ? files(p, join(base, n)) : [[join(base, n), p]];
  });
}

function median(values) {
  const s = [...values].sort((a, b) => a - b);
  return s[Math.floor(s.length / 2)];
}

const site = resolve(process.argv[2] || process.env.GROOVE_WEB_SITE || 'build/web');
let raw = 0, packed = 0;
for (const [name, path] of files(site)) {
  const bytes = readFileSync(path);
  const gz = gzipSync(bytes, {level: 9}).length;
  raw += bytes.length;
  packed += gz;
  console.log(`  ${name.padEnd(28)} ${String(bytes.length).padStart(9)} B  ${String(gz).padStart(8)} B gzipped`);
}
console.log(`size: ${raw} B, ${packed} B gzipped (${(packed / 1024).toFixed(0)} kB)`);

const loads = [];
for (let i = 0; i < 5; ++i) {
  const t = await start({root: site});
  await t.open();
  loads.push(await t.page.evaluate(() => window.grooveFigures.firstFrameMs));
  await t.close();
}
console.log(`navigation to first frame: median ${median(loads).toFixed(0)} ms (${loads.map((v) => v.toFixed(0)).join(', ')})`);

// A busy run: the game scene straight away, a move picked, the shield kept up
// so nothing ends the run while enemies, obstacles and coins keep coming.
const t = await start({root: site});
await t.open('?scene=1&seed=7');
await t.until('StartButton.active', (v) => v === true, 'shown');
await t.page.waitForTimeout(300);
if ((await t.read('AnnouncementsOk.active')) === true) await t.tap('AnnouncementsOk');
await t.write('MyGameManager.tutorialCompleted', true);
await t.page.waitForTimeout(300);
await t.tap('StartButton');
await t.page.waitForTimeout(400);
await t.tap('DanceMoveBasic');
await t.until('MyGameManager.gameStarted', (v) => v === true, 'started', 20000);
const seconds = Number(process.env.GROOVE_FIGURES_SECONDS || 40);
const end = Date.now() + seconds * 1000;
const box = await t.page.evaluate(() => document.getElementById('canvas').getBoundingClientRect().toJSON());
let side = 0;
while (Date.now() < end) {
  await t.page.evaluate(() => {
    Module.grooveTest.write('PlayerScript.protectedByBreakDanceShield', true);
    Module.grooveTest.write('BreakDanceShield.active', true);
  });
  const y = box.top + box.height * 0.6;
  const [a, b] = side++ % 2 ? [0.75, 0.25] : [0.25, 0.75];
  await t.swipe(box.left + box.width * a, y, box.left + box.width * b, y, 6);
  await t.page.waitForTimeout(400);
}
const cost = await t.page.evaluate(() => ({
  median: Module.grooveTest.frameCost(0.5), p95: Module.grooveTest.frameCost(0.95),
  game: Module.grooveTest.frameCost(0.5, true), gameP95: Module.grooveTest.frameCost(0.95, true),
  samples: Module.grooveTest.frameSamples(),
  fallen: Module.grooveTest.read('MyGameManager.gameTime'),
  started: Module.grooveTest.read('MyGameManager.gameStarted'),
}));
console.log(`frame cost in the browser: median ${cost.median.toFixed(3)} ms, 95th percentile ` +
            `${cost.p95.toFixed(3)} ms over the last ${cost.samples} frames ` +
            `(run ${cost.started ? 'still on' : 'over'}, ${Number(cost.fallen).toFixed(1)} s fallen); ` +
            `the runtime's frame alone: median ${cost.game.toFixed(3)} ms, 95th percentile ${cost.gameP95.toFixed(3)} ms`);
await t.page.screenshot({path: process.env.GROOVE_FIGURES_SHOT || '/tmp/groove-web-run.png'});
await t.close();
