// What the browser tests share: the built page served on a free loopback
// port, headless Chromium through playwright-core as a phone (touch, high
// density screen), and helpers that reach the game through the web host's
// test hook (Module.grooveTest: the runner's field paths).
import {chromium} from 'playwright-core';
import {existsSync, mkdtempSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join, resolve} from 'node:path';
import {serve} from '../../tools/web/serve.mjs';

// The site the tests serve: GROOVE_WEB_SITE, else the web preset's build/web.
export const site = resolve(process.env.GROOVE_WEB_SITE || 'build/web');
export const chromiumPath = process.env.GROOVE_CHROMIUM || '/usr/bin/chromium';

// root: another built site to serve instead (the figures tool's SITE).
// `gpu` composites the page on ANGLE's SwiftShader as a phone composites on
// its GPU; without it the compositing is in software (a WebGL frame is read
// back from SwiftShader every frame, which costs a phone nothing).
export async function start({width = 390, height = 780, scale = 2, query = '', root = site, gpu = false} = {}) {
  if (!existsSync(join(root, 'index.html'))) throw new Error(`no web build in ${root}`);
  const server = await serve(root, 0);
  const url = `http://127.0.0.1:${server.address().port}/${query}`;
  const profile = mkdtempSync(join(tmpdir(), 'groove-chromium-'));
  const args = [gpu ? '--use-angle=swiftshader' : '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', '--autoplay-policy=no-user-gesture-required'];
  // A fresh profile each time, so every test starts as a first visit.
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath, headless: true, args,
    viewport: {width, height}, deviceScaleFactor: scale, hasTouch: true, isMobile: true,
  });
  const page = context.pages()[0] || await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.on('console', (m) => {
    if (m.type() === 'error') errors.push(m.text());
    if (process.env.GROOVE_WEB_VERBOSE) console.log(`page: ${m.text()}`);
  });
  // The methods act on t.page, which a test may move to another page.
  const t = {
    page, context, url, errors,
    async open(extra = '') {
      await t.page.goto(url + extra);
      await t.page.waitForFunction(() => window.grooveFigures && window.grooveFigures.firstFrameMs,
                                 null, {timeout: 30000});
    },
    read: (path) => t.page.evaluate((p) => Module.grooveTest.read(p), path),
    async write(path, value) {
      const why = await t.page.evaluate(([p, v]) => Module.grooveTest.write(p, v), [path, value]);
      if (why) throw new Error(`set ${path}: ${why}`);
    },
    // Waits until the field's value passes the check; fails with what it was.
    async until(path, check, what, timeout = 15000) {
      const end = Date.now() + timeout;
      let last;
      for (;;) {
        last = await t.read(path);
        if (!(last && last.error) && check(last)) return last;
        if (Date.now() > end) throw new Error(`${path} never became ${what}: last ${JSON.stringify(last)}`);
        await t.page.waitForTimeout(50);
      }
    },
    async tap(name) {
      await t.until(`${name}.active`, (v) => v === true, 'shown');
      const at = await t.page.evaluate((n) => Module.grooveTest.locate(n), name);
      if (at.error) throw new Error(`tap ${name}: ${at.error}`);
      await t.page.touchscreen.tap(at[0], at[1]);
      return at;
    },
    // A swipe as a finger makes it: down, moves over a few frames, up.
    async swipe(x1, y1, x2, y2, steps = 8) {
      const cdp = await context.newCDPSession(t.page);
      const point = (x, y) => [{x, y, id: 1, radiusX: 4, radiusY: 4, force: 1}];
      await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: point(x1, y1)});
      for (let i = 1; i <= steps; ++i) {
        await t.page.waitForTimeout(16);
        await cdp.send('Input.dispatchTouchEvent', {
          type: 'touchMove', touchPoints: point(x1 + (x2 - x1) * i / steps, y1 + (y2 - y1) * i / steps)});
      }
      await t.page.waitForTimeout(16);
      await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
      await cdp.detach();
    },
    async close() {
      await context.close();
      server.close();
      rmSync(profile, {recursive: true, force: true});
    },
  };
  return t;
}

// A busy run: the game scene straight away (at a fixed seed), a move picked,
// the shield kept up (keepShield) so nothing ends the run while enemies,
// obstacles and coins keep coming.
export async function startBusyRun(t, query = '') {
  await t.open(`?scene=1&seed=7${query}`);
  await t.until('StartButton.active', (v) => v === true, 'shown');
  await t.page.waitForTimeout(300);
  if ((await t.read('AnnouncementsOk.active')) === true) await t.tap('AnnouncementsOk');
  await t.write('MyGameManager.tutorialCompleted', true);
  await t.page.waitForTimeout(300);
  await t.tap('StartButton');
  await t.page.waitForTimeout(400);
  await t.tap('DanceMoveBasic');
  await t.until('MyGameManager.gameStarted', (v) => v === true, 'started', 20000);
  await keepShield(t);
}

export function keepShield(t) {
  return t.page.evaluate(() => {
    Module.grooveTest.write('PlayerScript.protectedByBreakDanceShield', true);
    Module.grooveTest.write('BreakDanceShield.active', true);
  });
}

// Runs the named steps in order, printing each; the first failure ends the
// test with its message and a non-zero exit code.
export async function run(name, body, options) {
  const t = await start(options);
  let failed = false;
  try {
    await body(t);
    if (t.errors.length) throw new Error(`the page reported errors:\n  ${t.errors.join('\n  ')}`);
    console.log(`${name}: passed`);
  } catch (e) {
    failed = true;
    console.error(`${name}: FAILED: ${e.stack || e}`);
    await t.page.screenshot({path: join(tmpdir(), `groove-${name}-failure.png`)}).catch(() => {});
  } finally {
    await t.close();
  }
  process.exit(failed ? 1 : 0);
}

export function expect(ok, message) {
  if (!ok) throw new Error(message);
}

const consentTaps = [
  ['AcceptPrivacyButton', 'ConfirmationPanel'],
  ['ConfirmPrivacyButton', 'TermsPanel'],
  ['AcceptTermsButton', 'ConfirmationPanelTnC'],
  ['ConfirmTermsButton', null],
];

// Through the consent panels of a first visit, by taps, to the game scene.
export async function throughFirstScene(t) {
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

// From the menu into a plain fall: the first start's news closed by its
// button, the lessons skipped, the basic move picked by a tap.
export async function intoARun(t) {
  await t.until('StartButton.active', (v) => v === true, 'shown');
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
}

// The tab hidden or shown, as the browser says it when the player leaves.
export function hide(page, hidden) {
  return page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', {configurable: true, get: () => h});
    Object.defineProperty(document, 'visibilityState', {configurable: true, get: () => (h ? 'hidden' : 'visible')});
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}
