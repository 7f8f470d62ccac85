// The game's sound is made by the page's sound worker, off the main thread
// the frames run on, and every clip reaches the page. The music streams: a
// track plays as a chain of stretches that join sample for sample into
// exactly the whole loop's samples, each started before it is due, none
// longer than a stretch; a switch to another track is heard at once. When
// the worker fails, at the start or once it has made everything, the page
// makes the sound itself, and the music still streams. GROOVE_SOUND_WAV=FILE
// writes what the switch played, to listen to.
import {writeFileSync} from 'node:fs';
import {expect, run} from './harness.mjs';

const kClips = 13;
const kSlot = 47;  // a voice the game does not reach

async function clipsMade(t, what) {
  await t.page.waitForFunction((n) => Module.grooveTest.audio().clips === n, kClips, {timeout: 30000})
      .catch(async () => {
        throw new Error(`${what}: not every clip was made: ${
            JSON.stringify(await t.page.evaluate(() => Module.grooveTest.audio()))}`);
      });
  return t.page.evaluate(() => Module.grooveTest.audio());
}

// Plays `first` for a while, then switches the voice to `second`, with the
// page's own streaming; returns the stretches it started, the whole loops
// (made by a worker of the test's own), and when the switch was asked for.
async function switchTracks(t, first, second) {
  return t.page.evaluate(async ([first, second, slot]) => {
    const S = Module.grooveSound;
    const numbers = [first, second].map((n) => S.names.indexOf(n) + 1);
    // The reference: each track made whole, as an effect is.
    const whole = await new Promise((done, fail) => {
      const w = new (window.RealWorker || Worker)('synth-worker.js');
      const made = {};
      w.onmessage = (e) => {
        const m = e.data;
        if (m.failed) fail(new Error(`the worker cannot make ${m.number}`));
        if (m.left) made[[first, second][m.number - 1]] = {left: m.left, right: m.right};
        if (m.done) {
          w.terminate();
          done(made);
        }
      };
      w.postMessage({rate: S.rate, names: [first, second], effects: 2, start: 0, effectsFile: S.effectsFile,
                     songs: S.songs});
    });
    const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
    S.tap = [];
    S.musicStart(slot, numbers[0], 0, 1, 0.5, whole[first].left.length);
    await sleep(2500);
    const asked = S.audio.currentTime * S.rate;
    S.musicStart(slot, numbers[1], 0, 1, 0.5, whole[second].left.length);
    await sleep(4500);
    const held = S.memory();
    const chains = S.voices[slot].chain.map((c) => c.source.buffer.length);
    S.stopVoice(slot);
    const tap = S.tap.filter((s) => s.voice === slot).map((s) => ({...s, name: S.names[s.number - 1]}));
    S.tap = null;
    return {tap, whole, asked, rate: S.rate, held, chains, lead: S.kLeadSeconds, stretch: S.kStretchSeconds,
            start: S.kStartSeconds};
  }, [first, second, kSlot]);
}

function checkStreaming(r, what, {lateAllowed = false} = {}) {
  const {tap, whole, rate} = r;
  expect(tap.length > 0, `${what}: nothing was played`);
  let last = null;
  for (const s of tap) {
    const loop = whole[s.name];
    const n = loop.left.length;
    for (let k = 0; k < s.left.length; ++k) {
      const at = (s.from + s.skip + k) % n;
      if (s.left[k] !== loop.left[at] || s.right[k] !== loop.right[at]) {
        throw new Error(`${what}: ${s.name} frame ${at} is ${s.left[k]}, ${s.right[k]} streamed ` +
                        `and ${loop.left[at]}, ${loop.right[at]} whole`);
      }
    }
    expect(lateAllowed || s.now < s.at, `${what}: the stretch of ${s.name} from ${s.from} was started late ` +
                         `(${((s.now - s.at) / rate * 1000).toFixed(1)} ms)`);
    expect(s.left.length <= Math.round(r.stretch * rate),
           `${what}: a stretch of ${s.left.length} frames is more than a stretch`);
    if (last && last.name === s.name) {
      // The next stretch starts where the last one ends, in the track and in time.
      expect(s.at === last.at + last.left.length, `${what}: ${s.name} has a gap or an overlap at ${s.at}`);
      expect((last.from + last.skip + last.left.length) % whole[s.name].left.length === (s.from + s.skip) % whole[s.name].left.length,
             `${what}: ${s.name} skips from ${last.from + last.skip + last.left.length} to ${s.from + s.skip}`);
    }
    last = s;
  }
  const second = tap.filter((s) => s.name === tap[tap.length - 1].name);
  const late = (second[0].at - r.asked) / rate;
  console.log(`  ${what}: ${tap.length} stretches sample for sample; the switch heard ` +
              `${(late * 1000).toFixed(1)} ms after it was asked for; held ` +
              `${JSON.stringify(r.held)} B; ${second.reduce((a, s) => a + s.left.length, 0) / rate} s of the second track`);
  return {second, late};
}

// What the voice played, as 16-bit stereo: the first track until the
// switch was asked for (it stopped then), then the second.
function wav(r) {
  const {tap, rate} = r;
  const t0 = tap[0].at;
  const end = Math.max(...tap.map((s) => s.at + s.left.length));
  const pcm = new Int16Array((end - t0) * 2);
  for (const s of tap) {
    const first = s.name === tap[0].name;
    for (let k = 0; k < s.left.length && !(first && s.at + k >= r.asked); ++k) {
      pcm[2 * (s.at - t0 + k)] = Math.round(s.left[k] * 32768);
      pcm[2 * (s.at - t0 + k) + 1] = Math.round(s.right[k] * 32768);
    }
  }
  const head = Buffer.alloc(44);
  head.write('RIFF', 0);
  head.writeUInt32LE(36 + pcm.byteLength, 4);
  head.write('WAVEfmt ', 8);
  head.writeUInt32LE(16, 16);
  head.writeUInt16LE(1, 20);
  head.writeUInt16LE(2, 22);
  head.writeUInt32LE(rate, 24);
  head.writeUInt32LE(rate * 4, 28);
  head.writeUInt16LE(4, 32);
  head.writeUInt16LE(16, 34);
  head.write('data', 36);
  head.writeUInt32LE(pcm.byteLength, 40);
  return Buffer.concat([head, Buffer.from(pcm.buffer)]);
}

run('sound', async (t) => {
  await t.open();
  let audio = await clipsMade(t, 'with the worker');
  expect(audio.maker === 'worker, done', `the worker did not make the clips: ${JSON.stringify(audio)}`);
  const state = await t.page.evaluate(() => Module.grooveSound.audio.state);
  expect(state === 'running', `the sound does not run: ${state}`);

  let r = await switchTracks(t, 'music_normal', 'music_boss');
  const {second, late} = checkStreaming(r, 'with the worker');
  // The second track starts from the start the worker had ready, at once.
  expect(second[0].from === 0 && second[0].skip === 0, 'the second track did not start from its start');
  expect(late <= r.lead + 0.01, `the switch was heard ${late * 1000} ms after it was asked for`);
  expect(second.reduce((a, s) => a + s.left.length, 0) / r.rate > 4, 'the second track ran dry');
  expect(r.chains.every((n) => n <= Math.round(r.stretch * r.rate)), `a track is held whole: ${r.chains}`);
  if (process.env.GROOVE_SOUND_WAV) writeFileSync(process.env.GROOVE_SOUND_WAV, wav(r));

  // A worker that fails once it has made every clip and the tracks' starts:
  // the page streams the music on by itself.
  await t.page.evaluate(() => Module.grooveSound.worker.onerror({message: 'made to fail late', preventDefault() {}}));
  r = await switchTracks(t, 'music_story', 'music_normal');
  // The page measures a track the first time it streams it itself, so the
  // first stretch after the failure may come late, once.
  const late2 = checkStreaming(r, 'after the worker failed late', {lateAllowed: true});
  expect(late2.second.reduce((a, s) => a + s.left.length, 0) / r.rate > 4,
         'after the worker failed late, the second track ran dry');

  // A worker that starts and then fails before it has made anything.
  await t.page.addInitScript(() => {
    window.RealWorker = window.Worker;
    window.Worker = class {
      constructor() {
        setTimeout(() => this.onerror({message: 'made to fail', preventDefault() {}}), 100);
      }
      postMessage() {}
      terminate() {}
    };
  });
  await t.open();
  audio = await clipsMade(t, 'after the worker failed');
  expect(audio.maker === 'page', `the page did not make the clips: ${JSON.stringify(audio)}`);
  r = await switchTracks(t, 'music_story', 'music_prototype');
  checkStreaming(r, 'made by the page');
});
