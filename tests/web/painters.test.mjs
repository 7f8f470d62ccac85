// The two painters on the same frame of a busy run: the WebGL2 painter's
// pixels against the Canvas 2D painter's, both painting the frame's records
// again on canvases of their own. The bound holds for the two as built, and
// breaks when the WebGL painter is handed the records with a wrong pivot,
// tint, order or mirror, so a painter with such a fault fails here.
import {expect, keepShield, run, startBusyRun} from './harness.mjs';

// Channel differences (0-255) the two painters may show: their filtering and
// text rendering differ by a little at edges, nowhere by much, in no block
// of 32x32 pixels by more than a few on average.
const bound = {mean: 1.5, p99: 6, worstBlock: 12};
const within = (r) => r.mean <= bound.mean && r.p99 <= bound.p99 && r.worstBlock <= bound.worstBlock;
const figures = (r) => `mean ${r.mean.toFixed(3)}, 99th percentile ${r.p99}, worst block ${r.worstBlock.toFixed(1)} ` +
                       `(at ${r.worstBlockAt.join(', ')})`;

run('painters', async (t) => {
  await startBusyRun(t);
  await t.page.waitForTimeout(3000);
  await keepShield(t);  // the shield, faded, is the frame's item with an alpha
  await t.page.waitForTimeout(200);
  const painter = await t.page.evaluate(() => Module.grooveTest.painter());
  expect(painter.kind === 'webgl', `the page paints with ${painter.kind}, not WebGL2`);
  expect(painter.drawCalls > 0 && painter.drawCalls <= 24, `${painter.drawCalls} draw calls a frame`);

  const compare = (fault) => t.page.evaluate((f) => Module.grooveTest.comparePainters(f), fault);
  const same = await compare('');
  console.log(`both painters, ${same.items} items at ${same.width}x${same.height}, channel ` +
              `differences: ${figures(same)}`);
  expect(within(same), `the painters differ: ${figures(same)}`);
  for (const fault of ['pivot', 'tint', 'order', 'mirror']) {
    const r = await compare(fault);
    console.log(`  with a wrong ${fault} (${r.changed} records): ${figures(r)}`);
    expect(r.changed > 0, `the frame has nothing a wrong ${fault} changes`);
    expect(!within(r), `a wrong ${fault} passes the bound`);
  }
}, {width: 390, height: 844, scale: 2});
