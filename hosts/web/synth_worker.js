// The sound worker's side (see SynthWorker.cpp). The page's first message,
// {rate, names, effects, start, effectsFile, songs}, names the clips in
// clip-number order, the first `effects` of them effects, the rest music
// tracks, and carries the text of the effects' and the songs' files. The worker makes
// each effect whole, {number, frames, left, right}, then measures each track
// and makes its first `start` seconds, {number, frames, left, right};
// {number, failed: true} for a clip it cannot make;
// then {done: true}. It stays for the music: a message {stretch: tag, voice,
// number, from, frames} asks for a stretch of a track from loop frame `from`
// on, and is answered, before any start-up work left, by {stretch: tag,
// voice, number, from, frames, left, right} (frames 0: it cannot be made).
// Every answer carries `memory`, the worker's wasm memory in bytes. The
// channels are handed over, not copied.
var grooveJob = null;         // the first message
var grooveStretches = [];     // stretches asked for, made first
var grooveNext = 0;           // the clip index start-up work is at
var grooveScheduled = false;
var grooveReady = false;

// The samples last made, as two float channels.
function grooveChannels(frames) {
  var s = Module._groove_synth_samples() >> 1;
  var left = new Float32Array(frames), right = new Float32Array(frames);
  for (var k = 0; k < frames; ++k) {
    left[k] = HEAP16[s + 2 * k] / 32768;
    right[k] = HEAP16[s + 2 * k + 1] / 32768;
  }
  return [left, right];
}

function groovePost(m, channels) {
  m.memory = HEAP8.length;
  if (channels) {
    m.left = channels[0];
    m.right = channels[1];
    postMessage(m, [channels[0].buffer, channels[1].buffer]);
  } else {
    postMessage(m);
  }
}

function grooveOpen(name) {
  return Module.ccall('groove_synth_open', 'number', ['string', 'number'], [name, grooveJob.rate]);
}

// Makes a stretch of an open track: its channels, or null.
function grooveStretch(name, from, frames) {
  var made = Module.ccall('groove_synth_stream', 'number', ['string', 'number', 'number'],
                          [name, from, frames]);
  return made ? grooveChannels(made) : null;
}

// One piece of work a turn, so a stretch asked for meanwhile goes first.
function grooveStep() {
  grooveScheduled = false;
  var job = grooveJob;
  if (grooveStretches.length) {
    var r = grooveStretches.shift();
    var name = job.names[r.number - 1];
    var channels = name && grooveOpen(name) ? grooveStretch(name, r.from, r.frames) : null;
    groovePost({stretch: r.stretch, voice: r.voice, number: r.number, from: r.from,
                frames: channels ? r.frames : 0}, channels);
  } else if (grooveNext < job.names.length) {
    var i = grooveNext++, number = i + 1;
    if (i < job.effects) {
      var frames = Module.ccall('groove_synth_make', 'number', ['string', 'number'],
                                [job.names[i], job.rate]);
      if (frames) groovePost({number: number, frames: frames}, grooveChannels(frames));
      else groovePost({number: number, failed: true});
      Module._groove_synth_release();
    } else {
      var loop = grooveOpen(job.names[i]);
      var start = Math.min(loop, Math.round(job.start * job.rate));
      var made = loop ? grooveStretch(job.names[i], 0, start) : null;
      if (made) groovePost({number: number, frames: start}, made);
      else groovePost({number: number, failed: true});
    }
    if (grooveNext === job.names.length) groovePost({done: true});
  } else {
    return;
  }
  grooveSchedule();
}

function grooveSchedule() {
  if (grooveScheduled || !grooveReady || !grooveJob) return;
  if (!grooveStretches.length && grooveNext >= grooveJob.names.length) return;
  grooveScheduled = true;
  setTimeout(grooveStep, 0);
}

// The files the page handed over, read once the module runs: the effects
// first, since no song may take an effect's name.
function grooveReadFiles() {
  if (!grooveReady || !grooveJob || grooveJob.read) return;
  grooveJob.read = true;
  [['groove_synth_effects', grooveJob.effectsFile, 'effects'], ['groove_synth_songs', grooveJob.songs, 'music']]
      .forEach(function(f) {
        var error = f[1] ? Module.ccall(f[0], 'string', ['string'], [f[1]]) : '';
        if (error) console.error('groove: ' + error + ' (playing without ' + f[2] + ')');
      });
}

Module['onRuntimeInitialized'] = function() {
  grooveReady = true;
  grooveReadFiles();
  grooveSchedule();
};

self.onmessage = function(e) {
  if (e.data.stretch) grooveStretches.push(e.data);
  else grooveJob = e.data;
  grooveReadFiles();
  grooveSchedule();
};
