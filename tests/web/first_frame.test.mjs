// The page loads, hides its progress bar at the first drawn frame, and that
// frame is the game (many colours, not one clear colour), drawn at the
// screen's pixel density inside a 9:16 box on any shape of screen.
import {expect, run} from './harness.mjs';

const sizes = [[390, 780], [360, 640], [800, 600]];

run('first_frame', async (t) => {
  for (const [w, h] of sizes) {
    await t.page.setViewportSize({width: w, height: h});
    await t.open();
    const ms = await t.page.evaluate(() => window.grooveFigures.firstFrameMs);
    console.log(`  ${w}x${h}: first frame ${ms.toFixed(0)} ms after navigation`);
    const shot = await t.page.evaluate(() => {
      const c = document.getElementById('canvas');
      const ctx = c.getContext('2d');
      const data = ctx.getImageData(0, 0, c.width, c.height).data;
      const colours = new Set();
      for (let i = 0; i < data.length; i += 4 * 97) colours.add((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]);
      const r = c.getBoundingClientRect();
      return {colours: colours.size, w: c.width, h: c.height, cssW: r.width, cssH: r.height,
              left: r.left, top: r.top, hidden: document.getElementById('loading').classList.contains('done'),
              dpr: devicePixelRatio};
    });
    expect(shot.hidden, 'the progress bar is still up after the first frame');
    expect(shot.colours > 200, `the first frame is nearly blank: ${shot.colours} colours`);
    expect(Math.abs(shot.w / shot.h - 9 / 16) < 0.01, `not portrait 9:16: ${shot.w}x${shot.h}`);
    expect(Math.abs(shot.w - shot.cssW * shot.dpr) < 1.5, `not at the pixel density: ${JSON.stringify(shot)}`);
    const fits = (shot.cssW <= w + 0.5 && shot.cssH <= h + 0.5) &&
                 (Math.abs(shot.cssW - w) < 1 || Math.abs(shot.cssH - h) < 1);
    expect(fits, `the game does not fill the screen's width or height: ${JSON.stringify(shot)}`);
  }
  // The page does not scroll or zoom under a finger.
  const style = await t.page.evaluate(() => getComputedStyle(document.body).touchAction);
  expect(style === 'none', `touch-action is ${style}`);
});
