import {start, throughFirstScene} from './harness.mjs';
const t = await start();
await t.open();
await throughFirstScene(t);
await t.until('StartButton.active', (v) => v === true, 'shown');
await t.page.evaluate(() => {
  window.addEventListener('pagehide', () => localStorage.setItem('ph', 'fired ' + typeof Module['_groove_web_leave']));
  document.addEventListener('visibilitychange', () => localStorage.setItem('vc', document.visibilityState));
});
await t.write('CoinIcon/CollectCoin.coins', 195936479);
await t.page.waitForTimeout(100);
await t.page.close();
const p = await t.context.newPage();
await p.goto(t.url + 'manifest.webmanifest');
console.log(await p.evaluate(() => new Promise((done) => {
  const r = indexedDB.open('/data');
  r.onsuccess = () => { const g = r.result.transaction(['FILE_DATA']).objectStore('FILE_DATA').get('/data/Data.gs');
    g.onsuccess = () => done(localStorage.getItem('ph') + ' ' + localStorage.getItem('vc') + ' ' + (g.result ? Array.from(new Uint8Array(g.result.contents.buffer, g.result.contents.byteOffset, g.result.contents.length)).map((b) => b.toString(16).padStart(2, '0')).join('').indexOf('dfc0ad0b') : 'none')); };
})));
await t.close();
