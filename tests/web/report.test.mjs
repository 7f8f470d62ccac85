// A player's problem report from the page, replayed natively: a returning
// player (saves from a first visit) plays a session by real touches at a
// fixed screen, with the page printing its state digest every frame
// (?digest=1); the settings panel's report button downloads the session's
// recording, which groove-cli (and the desktop game, offscreen, where it is
// built) replays to the page's digests, line for line (a hidden tab and a
// change made through the test hook included).
// The same report with one touch moved must part from them, so the
// comparison sees what the input did. Screenshots of the panel at 390x844
// and 320x568 go to build/web-shots/.
import {execFileSync} from 'node:child_process';
import {existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join, resolve} from 'node:path';
import {expect, hide, run} from './harness.mjs';

const shots = resolve(process.env.GROOVE_WEB_SHOTS || 'build/web-shots');
const cli = resolve(process.env.GROOVE_CLI || 'build/bin/groove-cli');
const desktop = resolve(process.env.GROOVE_DESKTOP || 'build/bin/groove');

// The "digest FRAME HEX" lines groove-cli (or with flags for it, the desktop
// game) prints replaying a recording.
function replayDigests(recording, program = cli, flags = [], every = 1) {
  const out = execFileSync(program, [...flags, '--replay', recording, '--digest', String(every)],
                           {encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'], maxBuffer: 1 << 28,
                            env: {...process.env, SDL_AUDIODRIVER: 'dummy'}});
  return out.split('\n').filter((l) => l.startsWith('digest '));
}

// The real time a recording's frames took.
function playTime(text) {
  let seconds = 0;
  for (const line of text.split('\n')) {
    const idle = /^idle (\d+)$/.exec(line);
    if (idle) seconds += Number(idle[1]) / 60;
    if (line.startsWith('frame')) {
      const dt = /dt=([0-9.e-]+)/.exec(line);
      seconds += dt ? Number(dt[1]) : 1 / 60;
    }
  }
  return seconds;
}

// The first line where two digest lists part, or -1.
function firstDifference(a, b) {
  for (let i = 0; i < Math.max(a.length, b.length); ++i) if (a[i] !== b[i]) return i;
  return -1;
}

run('report', async (t) => {
  expect(existsSync(cli), `no groove-cli at ${cli} (build the debug preset, or set GROOVE_CLI)`);
  mkdirSync(shots, {recursive: true});
  const work = mkdtempSync(join(tmpdir(), 'groove-report-'));
  try {
    // A first visit leaves saves: the news seen, the text larger.
    await t.open('?scene=1');
    await t.until('Scene.buildIndex', (v) => v === 1, 'the game scene', 20000);
    await t.page.waitForTimeout(300);
    if ((await t.read('AnnouncementsOk.active')) === true) await t.tap('AnnouncementsOk');
    await t.tap('SettingsButton');
    await t.page.waitForTimeout(300);
    await t.tap('TextSizeSettingButton');
    await t.until('Settings/SettingsManager.textSize', (v) => v === 1, 'large text');
    await t.page.waitForFunction(() => {
      const s = Module.grooveTest.storage();
      return s.flushes > 1 && !s.flushing;
    }, null, {timeout: 10000});

    // The next visit is the recorded session, every frame's digest printed.
    const digests = [];
    t.page.on('console', (m) => {
      if (m.text().startsWith('digest ')) digests.push(m.text());
    });
    await t.open('?scene=1&digest=1');
    await t.until('Scene.buildIndex', (v) => v === 1, 'the game scene', 20000);
    await t.page.waitForTimeout(500);
    await t.tap('StartButton');
    await t.page.waitForTimeout(400);
    await t.tap('DanceMoveBasic');
    await t.until('MyGameManager.gameStarted', (v) => v === true, 'started', 20000);
    // The first lessons, by swipes to either side, for some seconds.
    const box = await t.page.evaluate(() => document.getElementById('canvas').getBoundingClientRect().toJSON());
    const y = box.top + box.height * 0.6;
    for (let i = 0; i < 16; ++i) {
      const [from, to] = i % 2 ? [0.8, 0.2] : [0.2, 0.8];
      await t.swipe(box.left + box.width * from, y, box.left + box.width * to, y + 20 * (i % 3));
      await t.page.waitForTimeout(700);
      await t.page.touchscreen.tap(box.left + box.width * 0.5, box.top + box.height * 0.45);
      await t.page.waitForTimeout(500);
      if (i === 7) {  // the tab hidden and shown again; a paused run is resumed
        await hide(t.page, true);
        await t.page.waitForTimeout(400);
        await hide(t.page, false);
        await t.page.waitForTimeout(300);
        if ((await t.read('PausePanel.activeSelf')) === true) await t.tap('ResumeButton');
        await t.page.waitForTimeout(300);
      }
    }
    // The settings panel over the run (a change the test hook makes, which
    // the recording keeps as the runner's set), then the report, by a tap.
    await t.write('SettingsPanel.active', true);
    await t.page.waitForTimeout(300);
    const downloaded = t.page.waitForEvent('download', {timeout: 15000});
    await t.tap('ReportSettingButton');
    const download = await downloaded;
    const name = download.suggestedFilename();
    expect(/^report-\d{8}-\d{6}\.rec$/.test(name), `the report is called ${name}`);
    const report = join(work, name);
    await download.saveAs(report);
    const info = await t.until('ReportSettingInfo/Text.text', (v) => v !== '', 'shown');
    expect(info === `Report downloaded:\n${name}`, `the panel says ${JSON.stringify(info)}`);
    await t.page.screenshot({path: join(shots, 'report_390x844.png')});

    const text = readFileSync(report, 'utf8');
    expect(/\nscreen 780 1688\n/.test(text), 'the report has not the page\'s screen');
    expect(/\nfile Settings\.txt [0-9a-f]+\n/.test(text) && /\nfile Data\.gs [0-9a-f]+\n/.test(text),
           'the report lacks the saves the session began with');
    expect(/\ndo set SettingsPanel\.active true\n/.test(text), 'the report lacks the test hook\'s change');
    expect(/\ndo focus lost\n(.*\n)?do focus back\n/.test(text), 'the report lacks the hidden tab');
    const replayed = replayDigests(report);
    const page = digests.slice(0, replayed.length);
    const at = firstDifference(page, replayed);
    const stale = at === 0 ? ' (at the first frame: is the web build older than the assets groove-cli reads?)' : '';
    expect(at < 0, `the replay parts from the page at line ${at + 1}: page "${page[at]}", replay "${replayed[at]}"${stale}`);
    const seconds = playTime(text);
    console.log(`report: ${text.length} bytes, ${replayed.length} frames, ${seconds.toFixed(1)} s of play`);
    expect(replayed.length > 500 && seconds > 20, `the report replays only ${replayed.length} frames`);
    console.log(`report: the page's and the replay's digests are equal, ${replayed.length} of ${replayed.length}`);

    // The desktop game replays it alike, in its offscreen window (every
    // 10th frame's digest: it paints every frame, which costs a while).
    if (existsSync(desktop)) {
      const shown = replayDigests(report, desktop, ['--offscreen', '--no-audio'], 10);
      const tenth = page.filter((l) => Number(l.split(' ')[1]) % 10 === 0);
      const where = firstDifference(tenth, shown);
      expect(where < 0, `the desktop's replay parts from the page at "${tenth[where]}": "${shown[where]}"`);
      console.log(`report: the desktop's replay too, ${shown.length} of ${tenth.length} (every 10th frame)`);
    }

    // One touch moved: the replay must part from the page.
    // Its first 300 lines are enough for that (the rest is cut, as a killed game's).
    const moved = text.replace(/touch=0,began,(\d+)/, (m, x) => `touch=0,began,${Number(x) + 97}`)
        .split('\n').slice(0, 300).join('\n') + '\n';
    writeFileSync(join(work, 'moved.rec'), moved);
    expect(firstDifference(page, replayDigests(join(work, 'moved.rec'))) >= 0,
           'a report with a touch moved replays to the same digests: the comparison sees nothing');

    // The panel on the smallest phone.
    await t.page.setViewportSize({width: 320, height: 568});
    await t.page.waitForTimeout(500);
    await t.page.screenshot({path: join(shots, 'report_320x568.png')});
  } finally {
    if (!process.env.GROOVE_KEEP_REPORT) rmSync(work, {recursive: true, force: true});
    else console.log(`report: kept in ${work}`);
  }
}, {width: 390, height: 844, scale: 2});
