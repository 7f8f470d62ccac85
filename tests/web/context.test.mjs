// The WebGL context lost and given back in a run, as phones do when memory
// is short or the tab is in the background: the game goes on meanwhile and
// the next frame after is drawn whole. A context that stays lost, and a
// browser without WebGL2, leave the painting to Canvas 2D.
import {expect, run, startBusyRun} from './harness.mjs';

const painter = (t) => t.page.evaluate(() => Module.grooveTest.painter());
const nextFrame = (t) => t.page.evaluate(() => Module.grooveTest.nextFrame());

function drawn(frame, what) {
  // The sky, the heroine, the score: most of the screen is painted, in many colours.
  expect(frame.painted > 0.9 && frame.colours > 100, `${what}: ${JSON.stringify(frame)}`);
}

async function waitFor(t, check, what) {
  for (let end = Date.now() + 15000; !check(await painter(t));) {
    if (Date.now() > end) throw new Error(`the painter never ${what}: ${JSON.stringify(await painter(t))}`);
    await t.page.waitForTimeout(50);
  }
}

run('context', async (t) => {
  await startBusyRun(t);
  await t.page.waitForTimeout(1000);
  const before = await nextFrame(t);
  expect(before.kind === 'webgl', `painting with ${before.kind}`);
  drawn(before, 'before the loss');

  // Lost: the game runs on, nothing is painted and nothing fails.
  expect(await t.page.evaluate(() => Module.grooveTest.loseContext(true)), 'cannot lose the context');
  await waitFor(t, (p) => p.lost, 'saw the loss');
  const frames = await t.read('Time.frameCount');
  await t.page.waitForTimeout(500);
  expect((await t.read('Time.frameCount')) > frames, 'no frame ran while the context was lost');

  // Back: made again from the art, and the very next frame is whole.
  await t.page.evaluate(() => Module.grooveTest.loseContext(false));
  await waitFor(t, (p) => p.restores === 1 && !p.lost, 'was restored');
  const after = await nextFrame(t);
  expect(after.kind === 'webgl', `painting with ${after.kind} after the restore`);
  drawn(after, 'the first frame after the restore');

  // Lost for good: Canvas 2D takes over on a canvas of its own.
  await t.page.evaluate(() => Module.grooveTest.loseContext(true));
  await waitFor(t, (p) => p.kind === 'canvas', 'gave way to Canvas 2D');
  drawn(await nextFrame(t), 'Canvas 2D after a context lost for good');
  expect((await t.read('MyGameManager.gameStarted')) === true, 'the run ended');

  // A browser without WebGL2 paints with Canvas 2D from the start.
  await t.context.addInitScript(() => {
    const getContext = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function(type, options) {
      return type === 'webgl2' ? null : getContext.call(this, type, options);
    };
  });
  await t.open('?scene=1&seed=7');
  await t.until('StartButton.active', (v) => v === true, 'shown');
  const plain = await nextFrame(t);
  expect(plain.kind === 'canvas', `without WebGL2 painting with ${plain.kind}`);
  drawn(plain, 'Canvas 2D without WebGL2');
});
