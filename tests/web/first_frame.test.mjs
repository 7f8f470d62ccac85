// The page loads, hides its progress bar at the first drawn frame, and that
// frame is the game (many colours, not one clear colour), drawn at the
// screen's pixel density, filling a portrait screen of any shape from 9:22 to
// 3:4 whole and a wider one with the largest 3:4 box.
import {expect, run} from './harness.mjs';

const sizes = [[390, 780], [360, 640], [800, 600], [360, 800]];

run('first_frame', async (t) => {
  for (const [w, h] of sizes) {
    await t.page.setViewportSize({width: w, height: h});
    // At the full density: a slow machine may lower it a while after.
    await t.open('?density=full');
    const ms = await t.page.evaluate(() => window.grooveFigures.firstFrameMs);
    console.log(`  ${w}x${h}: first frame ${ms.toFixed(0)} ms after navigation`);
    const shot = await t.page.evaluate(async () => {
      const frame = await Module.grooveTest.nextFrame();
      const c = document.getElementById('canvas');
      const r = c.getBoundingClientRect();
      return {colours: frame.colours, w: frame.w, h: frame.h, cssW: r.width, cssH: r.height,
              left: r.left, top: r.top, hidden: document.getElementById('loading').classList.contains('done'),
              dpr: devicePixelRatio};
    });
    expect(shot.hidden, 'the progress bar is still up after the first frame');
    expect(shot.colours > 200, `the first frame is nearly blank: ${shot.colours} colours`);
    const shape = shot.w / shot.h;
    expect(shape > 9 / 22 - 0.01 && shape < 3 / 4 + 0.01, `not a portrait shape: ${shot.w}x${shot.h}`);
    if (w / h > 9 / 22 && w / h < 3 / 4) {
      expect(Math.abs(shot.cssW - w) < 1 && Math.abs(shot.cssH - h) < 1,
             `a ${w}x${h} portrait screen is not filled whole: ${JSON.stringify(shot)}`);
    }
    expect(Math.abs(shot.w - shot.cssW * shot.dpr) < 1.5, `not at the pixel density: ${JSON.stringify(shot)}`);
    const fits = (shot.cssW <= w + 0.5 && shot.cssH <= h + 0.5) &&
                 (Math.abs(shot.cssW - w) < 1 || Math.abs(shot.cssH - h) < 1);
    expect(fits, `the game does not fill the screen's width or height: ${JSON.stringify(shot)}`);
  }
  // The page does not scroll or zoom under a finger.
  const style = await t.page.evaluate(() => getComputedStyle(document.body).touchAction);
  expect(style === 'none', `touch-action is ${style}`);
});
