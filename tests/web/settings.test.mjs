// The player's settings on a phone: larger text, reduced motion and the left
// hand chosen by taps in the settings panel, screenshots of the panel and of
// a run (build/web-shots/), and a reload that still has all three: the page
// keeps the same settings file as the desktop, in its data folder.
import {mkdirSync} from 'node:fs';
import {join, resolve} from 'node:path';
import {expect, run} from './harness.mjs';

const shots = resolve(process.env.GROOVE_WEB_SHOTS || 'build/web-shots');

run('settings', async (t) => {
  mkdirSync(shots, {recursive: true});
  await t.open('?scene=1');
  await t.until('Scene.buildIndex', (v) => v === 1, 'the game scene', 20000);
  await t.page.waitForTimeout(300);
  if ((await t.read('AnnouncementsOk.active')) === true) {
    await t.tap('AnnouncementsOk');
    await t.until('AnnouncementsOk.active', (v) => v === false, 'closed');
  }
  await t.tap('SettingsButton');
  await t.page.waitForTimeout(300);
  for (const button of ['TextSizeSettingButton', 'TextSizeSettingButton', 'MotionSettingButton',
                        'HandSettingButton']) {
    await t.tap(button);
    await t.page.waitForTimeout(150);
  }
  await t.until('TextSizeSettingInfo/Text.text', (v) => v === 'Larger', 'Larger');
  await t.until('Settings/SettingsManager.leftHanded', (v) => v === true, 'left-handed');
  await t.page.screenshot({path: join(shots, 'settings_panel.png')});
  await t.page.waitForFunction(() => {
    const s = Module.grooveTest.storage();
    return s.flushes > 0 && !s.flushing;
  }, null, {timeout: 10000});

  // After a reload: the same choices, the pause button on the left.
  await t.open('?scene=1');
  await t.until('Scene.buildIndex', (v) => v === 1, 'the game scene', 20000);
  await t.until('Settings/SettingsManager.textSize', (v) => v === 2, 'larger text kept');
  expect((await t.read('Settings/SettingsManager.reducedMotion')) === true, 'reduced motion kept');
  const anchor = await t.read('PauseButton/RectTransform.anchorMin');
  expect(anchor[0] === 0, `the pause button is anchored at ${JSON.stringify(anchor)}`);
  await t.write('MyGameManager.tutorialCompleted', true);
  await t.page.waitForTimeout(300);
  await t.tap('StartButton');
  await t.page.waitForTimeout(300);
  await t.tap('DanceMoveBasic');
  await t.until('MyGameManager.gameStarted', (v) => v === true, 'a run', 20000);
  await t.page.waitForTimeout(1500);
  await t.page.screenshot({path: join(shots, 'settings_run.png')});
}, {width: 390, height: 844, scale: 1});
