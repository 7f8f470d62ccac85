// A player's first visit on a phone, by taps and swipes: through the first
// scene (the consent panels), the menu, the move selection, a run in which
// swipes move the heroine, a hidden tab that pauses the run, the back key
// (Escape and the browser's back gesture) on the pause panel, a death that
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
  // The first start's news, by its button; the lessons are skipped so the
  // run below is a plain fall.
  await t.page.waitForTimeout(300);
  if ((await t.read('AnnouncementsOk.active')) === true) {
    await t.tap('AnnouncementsOk');
    await t.until('AnnouncementsOk.active', (v) => v === false, 'closed');
  }
  await t.write('MyGameManager.tutorialCompleted', true);

  // The move selection opens, and a move is picked by a tap.
  await t.page.waitForTimeout(300);
  await t.tap('StartButton');
  await t.until('DanceMoveBasic.active', (v) => v === true, 'shown');
  await t.page.waitForTimeout(300);
  await t.tap('DanceMoveBasic');
  await t.until('MyGameManager.gameStarted', (v) => v === true, 'started', 20000);

  // The taps unlocked the sound: the context runs and the run's sounds play.
  await t.page.waitForFunction(() => {
    const a = Module.grooveTest.audio();
    return a.state === 'running' && a.voices > 0;
  }, null, {timeout: 10000}).catch(async () => {
    throw new Error(`no sound: ${JSON.stringify(await t.page.evaluate(() => Module.grooveTest.audio()))}`);
  });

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
  // The frame read may be the second back, as long as a frame of a loaded
  // machine (software WebGL here); the hidden 1.5 s would show whole.
  const dt = await t.read('Time.unscaledDeltaTime');
  expect(dt < 0.5, `the first frame back counted the hidden time: ${dt} s`);
  // The run waits behind the pause panel, as after a window's focus loss.
  expect((await t.read('MyGameManager.paused')) === true, 'the hidden tab did not pause the run');

  // Paused, the back key asks whether to leave: Escape, then the browser's
  // back gesture, which leaves the player on the page.
  const here = t.page.url();
  await t.page.keyboard.press('Escape');
  await t.until('ExitPanel.activeSelf', (v) => v === true, 'asked by Escape');
  await t.page.waitForTimeout(300);
  await t.tap('ExitNo');
  await t.until('ExitPanel.activeSelf', (v) => v === false, 'closed');
  await t.page.goBack({waitUntil: 'commit'}).catch(() => {});
  await t.until('ExitPanel.activeSelf', (v) => v === true, 'asked by the back gesture');
  expect(t.page.url() === here, `the back gesture left the page for ${t.page.url()}`);
  await t.page.waitForTimeout(300);
  await t.tap('ExitNo');
  await t.until('ExitPanel.activeSelf', (v) => v === false, 'closed');
  await t.page.waitForTimeout(300);
  await t.tap('ResumeButton');
  await t.until('MyGameManager.gameStarted', (v) => v === true, 'running again');

  // A death writes the save, and IndexedDB has it before the reload.
  // Both in one task of the page, so no frame runs between them.
  const why = await t.page.evaluate(() => Module.grooveTest.write('MyGameManager.gameTime', 7.5) +
                                          Module.grooveTest.write('MyGameManager.dead', true));
  expect(why === '', `cannot set the death: ${why}`);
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
