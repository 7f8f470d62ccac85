// The drawing density follows the presented frames: slow frames make the
// drawing buffer smaller (by as much as the interval says, a step at least),
// fast ones make it larger again a step at a time after a wait, a raise
// taken back soon doubles that wait, and the game's screen stays at the
// device's pixels throughout. Frames are fed to the page's judge with a
// clock of the test's own, in one task, so no real frame comes between.
import {expect, run} from './harness.mjs';

run('density', async (t) => {
  await t.open('?density=full');  // no real frame judged before or after
  const steps = await t.page.evaluate(() => {
    const d = GrooveLayout.density, real = performance.now;
    let clock = real.call(performance) + 10000;
    const frames = (n, ms) => {
      d.n = 0;  // each phase a window of its own
      for (let i = 0; i < n; ++i) {
        clock += ms;
        GrooveLayout.presented();
      }
      const l = GrooveLayout.layout, c = document.getElementById('canvas');
      return {scale: d.scale, hold: d.holdMs, buffer: [c.width, c.height], game: [l.w, l.h]};
    };
    performance.now = () => clock;
    try {
      Object.assign(d, {fixed: false, scale: 1, holdMs: 2000, settle: 0, changedAt: 0, raisedAt: -1e9,
                        lastAt: clock});
      GrooveLayout.fitLayout();
      return {
        start: frames(0, 0),
        slow: frames(30, 40),      // 25 frames a second
        settling: frames(30, 40),  // a changed buffer's first window is not judged
        slower: frames(30, 40),
        fastSoon: frames(60, 16),  // fast, but the wait is not over
        fast: frames(90, 16),      // 2 s on: a step up
        takenBack: frames(60, 40), // slow again at once
        least: frames(300, 100),   // never under a CSS pixel
      };
    } finally {
      performance.now = real;
      d.fixed = true;
      d.scale = 1;
      d.holdMs = 2000;
      GrooveLayout.fitLayout();
    }
  });
  const {start, slow, settling, slower, fastSoon, fast, takenBack, least} = steps;
  const say = JSON.stringify(steps);
  expect(start.scale === 1 && start.buffer[0] === start.game[0], `not at full density at first: ${say}`);
  // 40 ms a frame: sqrt(16.7 / 40) of the size, 0.42 of the pixels.
  expect(Math.abs(slow.scale - Math.sqrt(16.7 / 40)) < 0.01, `not lowered by the interval: ${say}`);
  expect(Math.abs(slow.buffer[0] - Math.round(slow.game[0] * slow.scale)) <= 1, `the buffer did not follow: ${say}`);
  expect(settling.scale === slow.scale, `judged the changed buffer's first frames: ${say}`);
  expect(slower.scale < slow.scale, `not lowered again: ${say}`);
  expect(fastSoon.scale === slower.scale, `raised before the wait was over: ${say}`);
  expect(Math.abs(fast.scale - slower.scale / 0.84) < 0.01, `not raised a step: ${say}`);
  expect(takenBack.scale < fast.scale && takenBack.hold === 4000, `a raise taken back did not double the wait: ${say}`);
  expect(Math.abs(least.scale - 0.5) < 1e-9 && least.buffer[0] === least.game[0] / 2,
         `not held at a CSS pixel (pixel ratio 2): ${say}`);
  for (const s of Object.values(steps)) {
    expect(s.game[0] === start.game[0] && s.game[1] === start.game[1], `the game's screen changed: ${say}`);
  }
});
