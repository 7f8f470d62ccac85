// The game's sound is made by the page's sound worker, off the main thread
// the frames run on, and every clip reaches the page. When the worker fails
// the page makes the clips itself, and the game still sounds.
import {expect, run} from './harness.mjs';

const kClips = 13;

async function clipsMade(t, what) {
  await t.page.waitForFunction((n) => Module.grooveTest.audio().clips === n, kClips, {timeout: 30000})
      .catch(async () => {
        throw new Error(`${what}: not every clip was made: ${
            JSON.stringify(await t.page.evaluate(() => Module.grooveTest.audio()))}`);
      });
  return t.page.evaluate(() => Module.grooveTest.audio());
}

run('sound', async (t) => {
  await t.open();
  let audio = await clipsMade(t, 'with the worker');
  expect(audio.maker === 'worker, done', `the worker did not make the clips: ${JSON.stringify(audio)}`);

  // A worker that starts and then fails before it has made anything.
  await t.page.addInitScript(() => {
    window.Worker = class {
      constructor() {
        setTimeout(() => this.onerror({message: 'made to fail', preventDefault() {}}), 100);
      }
      postMessage() {}
      terminate() {}
    };
  });
  await t.open();
  audio = await clipsMade(t, 'after the worker failed');
  expect(audio.maker === 'page', `the page did not make the clips: ${JSON.stringify(audio)}`);
});
