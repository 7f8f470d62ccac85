// A player who leaves the page in a run keeps the run's coins: the tab
// hidden and then closed at once, or the page closed without being hidden
// first (pagehide), and the next visit has every coin.
import {expect, hide, intoARun, run, throughFirstScene} from './harness.mjs';

// Coins whose count no start of a run could have.
const kCoins = 195936478;

// A new page of the same browser profile, the test's page from here: the
// next visit.
async function nextVisit(t) {
  const page = await t.context.newPage();
  page.on('pageerror', (e) => t.errors.push(e.message));
  t.page = page;
  await t.open();
  await t.until('Scene.buildIndex', (v) => v === 1, 'the game scene', 20000);
}

run('leave', async (t) => {
  await t.open();
  await throughFirstScene(t);
  await intoARun(t);
  await t.write('CoinIcon/CollectCoin.coins', kCoins);
  await t.page.waitForTimeout(100);
  await hide(t.page, true);
  await t.page.close();
  await nextVisit(t);
  let coins = await t.read('CoinIcon/CollectCoin.coins');
  expect(coins === kCoins, `hidden then closed in a run, the next visit has ${coins} coins, not ${kCoins}`);

  // Closed without a visibilitychange first: pagehide saves.
  expect((await t.read('MyGameManager.tutorialCompleted')) === true, 'the lessons came back');
  await t.write('CoinIcon/CollectCoin.coins', kCoins + 1);
  await t.page.waitForTimeout(100);
  // The browser's pagehide as a tab closes (headless Chromium's closing of a
  // page from the test does not run it), then the page closed at once.
  await t.page.evaluate(() => window.dispatchEvent(new PageTransitionEvent('pagehide', {persisted: false})));
  await t.page.close();
  await nextVisit(t);
  coins = await t.read('CoinIcon/CollectCoin.coins');
  expect(coins === kCoins + 1, `closed at once, the next visit has ${coins} coins, not ${kCoins + 1}`);
  await t.page.close();
});
