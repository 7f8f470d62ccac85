// The web build's figures on this machine: its size gzipped (and brotli), the time from
// navigation to the first drawn frame in headless Chromium (fresh profiles,
// the median of several loads), both painters over busy runs at pixel
// ratio 1, 2 and 3 (painterFigures) and what the sound holds after them, all of the one site: SITE, else
// GROOVE_WEB_SITE, else build/web. `node tools/web/figures.mjs [SITE]`;
// GROOVE_FIGURES_SECONDS sets the length of each busy run.
import {readdirSync, readFileSync, statSync} from 'node:fs';
import {join, resolve} from 'node:path';
import {brotliCompressSync, constants, gzipSync} from 'node:zlib';
import {keepShield, start, startBusyRun} from '../../tests/web/harness.mjs';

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
// build made one, else gzipped here as a server would), and the same with
// brotli (X.br, else brotli here), which browsers take over HTTPS.
function sizeFigures(site) {
  const all = files(site);
  const names = new Set(all.map(([name]) => name));
  const packed = (name, path, bytes, suffix, pack) =>
    names.has(name + suffix) ? statSync(path + suffix).size : pack(bytes).length;
  let raw = 0, gzipped = 0, brotli = 0;
  for (const [name, path] of all) {
    if (/\.(gz|br)$/.test(name) && names.has(name.slice(0, -3))) continue;
    const bytes = readFileSync(path);
    const gz = packed(name, path, bytes, '.gz', (b) => gzipSync(b, {level: 9}));
    const br = packed(name, path, bytes, '.br', (b) => brotliCompressSync(b, {params: {
      [constants.BROTLI_PARAM_QUALITY]: constants.BROTLI_MAX_QUALITY}}));
    raw += bytes.length;
    gzipped += gz;
    brotli += br;
    console.log(`  ${name.padEnd(28)} ${String(bytes.length).padStart(9)} B  ${String(gz).padStart(8)} B gzipped` +
                `  ${String(br).padStart(8)} B brotli`);
  }
  console.log(`size: ${raw} B, ${gzipped} B gzipped (${(gzipped / 1024).toFixed(0)} kB), ` +
              `${brotli} B brotli (${(brotli / 1024).toFixed(0)} kB)`);
}

async function firstFrameFigures(loads = 5) {
  const ms = [];
  for (let i = 0; i < loads; ++i) {
    const t = await start({root: site});
    await t.open();
    ms.push(await t.page.evaluate(() => window.grooveFigures.firstFrameMs));
    await t.close();
  }
  console.log(`navigation to first frame: median ${median(ms).toFixed(0)} ms (${ms.map((v) => v.toFixed(0)).join(', ')})`);
}

// What the sound holds in the page after a busy run: the effects and the
// tracks' starts, the music stretches queued, and the sound worker's memory.
function audioFigures(m) {
  const mb = (b) => (b / 1048576).toFixed(2);
  console.log(`audio memory after the last busy run: ${mb(m.clips + m.music + m.worker)} MB (clips ${mb(m.clips)} MB, ` +
              `music queued ${mb(m.music)} MB, the sound worker ${mb(m.worker)} MB)`);
}

const site = resolve(process.argv[2] || process.env.GROOVE_WEB_SITE || 'build/web');
sizeFigures(site);
await firstFrameFigures();
await painterFigures(Number(process.env.GROOVE_FIGURES_SECONDS || 20));

// One busy run with one painter at one pixel ratio: the frame function's
// cost (median, 95th percentile, the runtime's share of it) from the web
// host's own timer, and the intervals between presented frames from the
// page's requestAnimationFrame, over the last `seconds` of the run.
async function busyRun(painter, ratio, seconds, density, gpu) {
  const t = await start({width: 390, height: 844, scale: ratio, gpu, root: site});
  await startBusyRun(t, `&painter=${painter}${density ? '' : '&density=full'}`);
  const box = await t.page.evaluate(() => document.getElementById('canvas').getBoundingClientRect().toJSON());
  await t.page.evaluate(() => {
    window.grooveIntervals = [];
    let last = 0;
    const tick = (now) => {
      if (last) window.grooveIntervals.push(now - last);
      last = now;
      requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
  });
  const end = Date.now() + seconds * 1000;
  let side = 0;
  while (Date.now() < end) {
    await keepShield(t);
    const y = box.top + box.height * 0.6;
    const [a, b] = side++ % 2 ? [0.75, 0.25] : [0.25, 0.75];
    await t.swipe(box.left + box.width * a, y, box.left + box.width * b, y, 6);
    await t.page.waitForTimeout(400);
  }
  const f = await t.page.evaluate(() => {
    const g = Module.grooveTest;
    const intervals = window.grooveIntervals.slice().sort((a, b) => a - b);
    const at = (q) => intervals[Math.min(intervals.length - 1, Math.floor(q * intervals.length))];
    return {median: g.frameCost(0.5), p95: g.frameCost(0.95), game: g.frameCost(0.5, true),
            samples: g.frameSamples(), interval: at(0.5), intervalP95: at(0.95),
            presented: intervals.length, painter: g.painter(), started: g.read('MyGameManager.gameStarted'),
            sound: Module.grooveSound.memory()};
  });
  if (ratio === 3 && !density) await t.page.screenshot({path: `/tmp/groove-web-run-${painter}-${ratio}x.png`});
  await t.close();
  return f;
}

// Both painters side by side at 390x844 CSS pixels and pixel ratio 1, 2 and 3
// at full density, then the WebGL2 painter with the density it picks itself;
// with the page composited in software and on SwiftShader (`gpu`, as a phone
// composites on its GPU), or the one GROOVE_FIGURES_COMPOSITING names.
async function painterFigures(seconds) {
  let last = null;
  const modes = (process.env.GROOVE_FIGURES_COMPOSITING || 'software,gpu').split(',');
  for (const mode of modes) {
    const gpu = mode === 'gpu';
    console.log(`busy runs of ${seconds} s at 390x844, compositing ${gpu ? 'on SwiftShader' : 'in software'}: ` +
                `frame function (median / 95th percentile, the runtime's share), presented frame ` +
                `intervals (median / 95th percentile):`);
    for (const ratio of [1, 2, 3]) {
      const row = {};
      for (const painter of ['webgl', 'canvas']) {
        const f = row[painter] = await busyRun(painter, ratio, seconds, false, gpu);
        console.log(`  ${ratio}x ${f.painter.kind.padEnd(6)} frame ${f.median.toFixed(2)} / ${f.p95.toFixed(2)} ms ` +
                    `(runtime ${(100 * f.game / f.median).toFixed(0)}%), intervals ${f.interval.toFixed(1)} / ` +
                    `${f.intervalP95.toFixed(1)} ms over ${f.presented} frames, ${f.painter.drawCalls} draw calls` +
                    `${f.started ? '' : ', the run ended'}`);
      }
      console.log(`  ${ratio}x WebGL2 against Canvas 2D: frame function ${(row.canvas.median / row.webgl.median).toFixed(1)}x ` +
                  `faster, presented frames ${(row.canvas.interval / row.webgl.interval).toFixed(1)}x as often`);
    }
    for (const ratio of [2, 3]) {
      const f = await busyRun('webgl', ratio, seconds, true, gpu);
      console.log(`  ${ratio}x webgl, density picked by the page: ${f.painter.scale.toFixed(2)} of the device's ` +
                  `pixels (lowered ${f.painter.lowered}, raised ${f.painter.raised} times), intervals ` +
                  `${f.interval.toFixed(1)} / ${f.intervalP95.toFixed(1)} ms, frame ${f.median.toFixed(2)} ms`);
      last = f;
    }
  }
  if (last) audioFigures(last.sound);
}
