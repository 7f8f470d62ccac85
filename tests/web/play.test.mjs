// A player's first visit on a phone, by taps and swipes: through the first
// scene (the consent panels), the menu, the move selection, a run in which
// swipes move the heroine, a hidden tab that pauses the run, a death that
// writes the save, and a reload that still has the best score.
import {expect, run} from './harness.mjs';

const consentTaps = [
  ['AcceptPrivacyButton', 'ConfirmationPanel'],
  ['ConfirmPrivacyButton', 'TermsPanel'],
  ['AcceptTermsButton', 'ConfirmationPanelTnC'],
  ['ConfirmTermsButton', null],
];

async function throughFirstScene(t) {
  // Whatever the first scene asks for, as long as it is the consent's panels.
  for (const [button, next] of consentTaps) {
    if ((await t.read('Scene.buildIndex')) !== 0) break;
    await t.until(`${button}.active`, (v) => v === true, 'shown');
    await t.page.waitForTimeout(400);  // the panel's opening animation
    await t.tap(button);
    if (next) await t.until(`${next}.active`, (v) => v === true, 'shown');
  }
  await t.until('Scene.buildIndex', (v) => v === 1, 'the game scene', 20000);
}

function hide(page, hidden) {
  return page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', {configurable: true, get: () => h});
    Object.defineProperty(document, 'visibilityState', {configurable: true, get: () => (h ? 'hidden' : 'visible')});
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

run('play', async (t) => {
  await t.open();
  await throughFirstScene(t);
  await t.until('StartButton.active', (v) => v === true, 'shown');
  expect((await t.read('MyGameManager.bestScore')) === 0, 'a first visit has a best score');

  // The move selection opens, and a move is picked by a tap.
  await t.page.waitForTimeout(300);
  await t.tap('StartButton');
  await t.until('DanceMoveBasic.active', (v) => v === true, 'shown');
  await t.page.waitForTimeout(300);
  await t.tap('DanceMoveBasic');
  await t.until('MyGameManager.gameStarted', (v) => v === true, 'started', 20000);

  // Swipes move the heroine, right then left.
  const box = await t.page.evaluate(() => document.getElementById('canvas').getBoundingClientRect().toJSON());
  const y = box.top + box.height * 0.6;
  const x0 = (await t.read('Heroine.position'))[0];
  await t.swipe(box.left + box.width * 0.3, y, box.left + box.width * 0.8, y);
  const x1 = (await t.until('Heroine.position', (p) => p[0] > x0 + 0.3, `right of ${x0}`))[0];
  await t.swipe(box.left + box.width * 0.8, y, box.left + box.width * 0.2, y);
  await t.until('Heroine.position', (p) => p[0] < x1 - 0.3, `left of ${x1}`);

  // A hidden tab runs no frame; the first frame back is a normal one.
  await hide(t.page, true);
  const frames = await t.read('Time.frameCount');
  const fallen = await t.read('MyGameManager.gameTime');
  await t.page.waitForTimeout(1500);
  expect((await t.read('Time.frameCount')) === frames, 'frames ran while the tab was hidden');
  expect((await t.read('MyGameManager.gameTime')) === fallen, 'the run went on while hidden');
  await hide(t.page, false);
  await t.until('Time.frameCount', (v) => v > frames, 'running again');
  const dt = await t.read('Time.unscaledDeltaTime');
  expect(dt < 0.1, `the first frame back counted the hidden time: ${dt} s`);

  // A death writes the save, and IndexedDB has it before the reload.
  await t.write('MyGameManager.gameTime', 7.5);
  await t.write('MyGameManager.dead', true);
  await t.until('MyGameManager.bestScore', (v) => v === 7.5, '7.5');
  await t.page.waitForFunction(() => {
    const s = Module.grooveTest.storage();
    return s.flushes > 0 && !s.flushing;
  }, null, {timeout: 10000});

  // After a reload the best score is still there (and the consent: no panels).
  await t.open();
  await t.until('Scene.buildIndex', (v) => v === 1, 'the game scene at once', 20000);
  await t.until('MyGameManager.bestScore', (v) => v === 7.5, 'the saved 7.5');
});
