// After the first visit the game plays with no network (the service worker
// has every file), and the browser finds the page installable (manifest,
// icon, service worker).
import {expect, run} from './harness.mjs';

run('offline', async (t) => {
  await t.open();
  await t.page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    for (;;) {
      const names = await caches.keys();
      if (names.length) {
        const cache = await caches.open(names[0]);
        if (await cache.match('groove.data')) return;
      }
      await new Promise((r) => setTimeout(r, 100));
    }
  });
  const cdp = await t.context.newCDPSession(t.page);
  const {installabilityErrors} = await cdp.send('Page.getInstallabilityErrors');
  expect(installabilityErrors.length === 0,
         `not installable: ${JSON.stringify(installabilityErrors)}`);
  const manifest = await cdp.send('Page.getAppManifest');
  expect(manifest.errors.length === 0, `manifest errors: ${JSON.stringify(manifest.errors)}`);

  await t.context.setOffline(true);
  await t.open('?seed=3');
  await t.until('Scene.buildIndex', (v) => v === 0, 'the first scene');
  // Proof that the network really was away: what the cache lacks cannot be had.
  const reached = await t.page.evaluate(() => fetch('not-cached.txt').then(() => true, () => false));
  expect(!reached, 'the server was still reachable');
  t.errors.splice(0, t.errors.length, ...t.errors.filter((e) => !/ERR_FAILED/.test(e)));
});
