// A player who leaves the page in a run keeps the run's coins: the tab
// hidden and then closed at once, or the page closed without being hidden
// first (pagehide), and the next visit has every coin.
import {expect, hide, intoARun, run, throughFirstScene} from './harness.mjs';

// Coins whose count no start of a run could have.
const kCoins = 195936478;

// A new page of the same browser profile: the next visit.
async function nextVisit(t) {
  const page = await t.context.newPage();
  page.on('pageerror', (e) => t.errors.push(e.message));
  await page.goto(t.url);
  await page.waitForFunction(() => window.grooveFigures && window.grooveFigures.firstFrameMs,
                             null, {timeout: 30000});
  await page.waitForFunction(() => {
    const v = Module.grooveTest.read('Scene.buildIndex');
    return v === 1;
  }, null, {timeout: 20000});
  return page;
}

run('leave', async (t) => {
  await t.open();
  await throughFirstScene(t);
  await intoARun(t);
  await t.write('CoinIcon/CollectCoin.coins', kCoins);
  await t.page.waitForTimeout(100);
  await hide(t.page, true);
  await t.page.close();
  let page = await nextVisit(t);
  let coins = await page.evaluate(() => Module.grooveTest.read('CoinIcon/CollectCoin.coins'));
  expect(coins === kCoins, `hidden then closed in a run, the next visit has ${coins} coins, not ${kCoins}`);

  // Closed without a visibilitychange first: pagehide saves.
  t.page = page;
  const read = (p) => page.evaluate((q) => Module.grooveTest.read(q), p);
  const write = async (p, v) => {
    const why = await page.evaluate(([q, w]) => Module.grooveTest.write(q, w), [p, v]);
    if (why) throw new Error(`set ${p}: ${why}`);
  };
  expect((await read('MyGameManager.tutorialCompleted')) === true, 'the lessons came back');
  await write('CoinIcon/CollectCoin.coins', kCoins + 1);
  await page.waitForTimeout(100);
  // The browser's pagehide as a tab closes (headless Chromium's closing of a
  // page from the test does not run it), then the page closed at once.
  await page.evaluate(() => window.dispatchEvent(new PageTransitionEvent('pagehide', {persisted: false})));
  await page.close();
  page = await nextVisit(t);
  coins = await page.evaluate(() => Module.grooveTest.read('CoinIcon/CollectCoin.coins'));
  expect(coins === kCoins + 1, `closed at once, the next visit has ${coins} coins, not ${kCoins + 1}`);
  await page.close();
});
