// The web build's figures on this machine: its size gzipped, the time from
// navigation to the first drawn frame in headless Chromium (fresh profiles,
// the median of several loads), and the frame function's cost over a busy
// run (median and 95th percentile), and what the sound holds after it.
// `node tools/web/figures.mjs [SITE]`.
import {readdirSync, readFileSync, statSync} from 'node:fs';
import {join} from 'node:path';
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

// The size of what a browser downloads: each file as served (X.gz where the
// build made one, else gzipped here as a server would).
function sizeFigures(site) {
  const all = files(site);
  const names = new Set(all.map(([name]) => name));
  let raw = 0, packed = 0;
  for (const [name, path] of all) {
    if (name.endsWith('.gz') && names.has(name.slice(0, -3))) continue;
    const bytes = readFileSync(path);
    const gz = names.has(name + '.gz') ? statSync(path + '.gz').size : gzipSync(bytes, {level: 9}).length;
    raw += bytes.length;
    packed += gz;
    console.log(`  ${name.padEnd(28)} ${String(bytes.length).padStart(9)} B  ${String(gz).padStart(8)} B gzipped`);
  }
  console.log(`size: ${raw} B, ${packed} B gzipped (${(packed / 1024).toFixed(0)} kB)`);
}

async function firstFrameFigures(loads = 5) {
  const ms = [];
  for (let i = 0; i < loads; ++i) {
    const t = await start();
    await t.open();
    ms.push(await t.page.evaluate(() => window.grooveFigures.firstFrameMs));
    await t.close();
  }
  console.log(`navigation to first frame: median ${median(ms).toFixed(0)} ms (${ms.map((v) => v.toFixed(0)).join(', ')})`);
}

// What the sound holds in the page: the effects and the tracks' starts, the
// music stretches queued, and the sound worker's memory.
async function audioFigures(t) {
  const m = await t.page.evaluate(() => Module.grooveSound.memory());
  const mb = (b) => (b / 1048576).toFixed(2);
  console.log(`audio memory: ${mb(m.clips + m.music + m.worker)} MB (clips ${mb(m.clips)} MB, music queued ` +
              `${mb(m.music)} MB, the sound worker ${mb(m.worker)} MB)`);
}

const site = process.argv[2] || process.env.GROOVE_WEB_SITE || 'build/web';
sizeFigures(site);
await firstFrameFigures();

// A busy run: the game scene straight away, a move picked, the shield kept up
// so nothing ends the run while enemies, obstacles and coins keep coming.
const t = await start();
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
await audioFigures(t);
await t.page.screenshot({path: process.env.GROOVE_FIGURES_SHOT || '/tmp/groove-web-run.png'});
await t.close();
