// Sound: the runtime's audio list played with Web Audio through a limiter.
// The effects are made whole by the sound worker (synth-worker.js) or,
// without one, by the module, and played as buffer sources with a gain
// each. The music is never held whole: a track plays as a chain of
// stretches, each made as it is due and started where the one before ends,
// a few seconds ahead of what is heard; the worker has the start of every
// track ready, so a track begins the moment it is asked for.
mergeInto(LibraryManager.library, {
  $GrooveSound: {
    // A stretch of music, and how far ahead of the ear the stretches go.
    kStretchSeconds: 1,
    kAheadSeconds: 3,
    // The start of every track the worker keeps ready.
    kStartSeconds: 0.5,
    // A track's first stretch is started this far ahead of the context's
    // clock, so it starts when it is scheduled to and the next one joins it
    // sample for sample.
    kLeadSeconds: 0.02,
    audio: null,
    master: null,
    rate: 0,
    // Clip number - 1 -> name; clip number -> AudioBuffer (an effect whole,
    // a track's start), or true for a track the module streams.
    names: [],
    effectsFile: '',  // the effects' file, for the worker
    songs: '',  // the songs' file, for the worker
    clips: [],
    failedClips: [],
    maker: 'page',  // who makes the sound: 'worker' (then 'worker, done') or 'page'
    worker: null,
    workerMemory: 0,
    // Voice -> {source, gain} for an effect; a track's voice also has
    // music: true and its chain of stretches.
    voices: [],
    unlocked: false,
    hidden: false,
    requests: 0,  // tags the stretches asked for, so one for a voice gone is let go
    // Set by a test: every stretch as it is started, {voice, number, from,
    // skip, at, now, left, right} (at: the context frame it starts at, now:
    // the context's frame when it was started).
    tap: null,
    stopVoice: function(v) {
      var voice = GrooveSound.voices[v];
      if (!voice) return;
      var sources = voice.music ? voice.chain.map(function(c) { return c.source; }) : [voice.source];
      sources.forEach(function(s) {
        try { s.stop(); } catch (e) {}
        s.disconnect();
      });
      voice.gain.disconnect();
      GrooveSound.voices[v] = null;
    },
    // The context frame a stretch started now starts at.
    leadFrame: function() {
      return Math.ceil((GrooveSound.audio.currentTime + GrooveSound.kLeadSeconds) * GrooveSound.rate);
    },
    // Moves the track's read position to frame `to` of its loop: wrapped
    // round when it loops, -1 (silent from here) past the end when not.
    advance: function(voice, to) {
      voice.next = to < voice.frames ? to : voice.loop ? to % voice.frames : -1;
    },
    // Fills a stereo buffer from `frames` interleaved 16-bit frames at
    // `samples` in the module's memory.
    fill16: function(buffer, samples, frames) {
      var left = buffer.getChannelData(0), right = buffer.getChannelData(1), s = samples >> 1;
      for (var i = 0; i < frames; ++i) {
        left[i] = HEAP16[s + 2 * i] / 32768;
        right[i] = HEAP16[s + 2 * i + 1] / 32768;
      }
    },
    newGain: function(value) {
      var gain = GrooveSound.audio.createGain();
      gain.gain.value = value;
      gain.connect(GrooveSound.master);
      return gain;
    },
    // Starts a stretch where the track's chain has reached (the first one a
    // moment from now), from frame `skip` of its buffer.
    chain: function(voice, slot, buffer, from, skip) {
      var S = GrooveSound, rate = S.rate;
      if (voice.at < 0) voice.at = S.leadFrame();
      var source = S.audio.createBufferSource();
      source.buffer = buffer;
      source.connect(voice.gain);
      source.start(voice.at / rate, skip / rate);
      var link = {source: source, end: voice.at + buffer.length - skip};
      voice.chain.push(link);
      source.onended = function() {
        var i = voice.chain.indexOf(link);
        if (i >= 0) voice.chain.splice(i, 1);
      };
      if (S.tap) {
        S.tap.push({voice: slot, number: voice.number, from: from, skip: skip, at: voice.at,
                    now: S.audio.currentTime * rate,
                    left: buffer.getChannelData(0).slice(skip), right: buffer.getChannelData(1).slice(skip)});
      }
      voice.at = link.end;
      S.advance(voice, from + buffer.length);
    },
    // Asks for the track's next stretch once the chain is less than a
    // stretch short of its lead: of the worker, or (returned) of the module.
    topUp: function(voice, slot) {
      var S = GrooveSound;
      if (voice.pending || voice.next < 0) return null;
      var ahead = voice.at < 0 ? 0 : voice.at - S.audio.currentTime * S.rate;
      if (ahead + S.kStretchSeconds * S.rate > S.kAheadSeconds * S.rate) return null;
      var frames = Math.round(S.kStretchSeconds * S.rate);
      if (!voice.loop) frames = Math.min(frames, voice.frames - voice.next);
      frames = Math.min(frames, voice.frames);
      voice.pending = ++S.requests;
      var ask = {stretch: voice.pending, voice: slot, number: voice.number, from: voice.next, frames: frames};
      if (S.worker) {
        S.worker.postMessage(ask);
        return null;
      }
      return ask;
    },
    // A stretch made, by the worker or the module (frames 0: none can be).
    stretchMade: function(slot, tag, from, frames, fill) {
      var S = GrooveSound, voice = S.voices[slot];
      if (!voice || !voice.music || voice.pending !== tag) return;  // stopped or restarted meanwhile
      voice.pending = 0;
      if (!frames) {
        voice.next = -1;  // silent from here
        return;
      }
      var skip = 0;
      if (voice.at < 0 && S.audio.state === 'running') {
        // Time went on while it was made: it starts where the track has reached.
        skip = Math.max(0, S.leadFrame() - voice.started);
        if (skip >= frames) {
          S.advance(voice, from + skip);
          voice.started += skip;
          return;
        }
      }
      var buffer = S.audio.createBuffer(2, frames, S.rate);
      fill(buffer);
      S.chain(voice, slot, buffer, from, skip);
    },
    // Starts a track `frames` long from `offset` seconds: from the start the
    // worker keeps ready when it covers the offset, else from the first
    // stretch asked for.
    musicStart: function(slot, number, offset, loop, gainValue, frames) {
      var S = GrooveSound;
      if (!S.audio || frames <= 0) return;
      S.stopVoice(slot);
      var from = Math.round(offset * S.rate);
      if (loop) from %= frames;
      var voice = {music: true, number: number, loop: !!loop, frames: frames, gain: S.newGain(gainValue),
                   chain: [], at: -1, next: from, pending: 0,
                   started: S.leadFrame()};
      S.voices[slot] = voice;
      var start = S.clips[number];
      if (start && start.length && from < start.length) S.chain(voice, slot, start, 0, from);
      if (S.worker) S.topUp(voice, slot);  // else the host is asked in its next frame
    },
    // What the sound holds, in bytes: the effects and the tracks' starts,
    // the stretches queued, and the worker's memory.
    memory: function() {
      var bytes = function(b) { return b && b.length ? b.length * b.numberOfChannels * 4 : 0; };
      var clips = GrooveSound.clips.reduce(function(sum, c) { return sum + bytes(c); }, 0);
      var music = GrooveSound.voices.reduce(function(sum, v) {
        return sum + (v && v.music ? v.chain.reduce(function(s, c) { return s + bytes(c.source.buffer); }, 0) : 0);
      }, 0);
      return {clips: clips, music: music, worker: GrooveSound.worker ? GrooveSound.workerMemory : 0};
    },
  },

  groove_js_audio_rate__deps: ['$GrooveSound'],
  groove_js_audio_rate: function() {
    var AC = window.AudioContext || window.webkitAudioContext;
    if (!AC) return 0;
    try {
      GrooveSound.audio = new AC();
    } catch (e) {
      console.error('groove: no Web Audio, playing silently', e);
      return 0;
    }
    // Stacked sounds add up past full scale: a fast limiter keeps them clean.
    var limiter = GrooveSound.audio.createDynamicsCompressor();
    limiter.threshold.value = -3;
    limiter.knee.value = 0;
    limiter.ratio.value = 20;
    limiter.attack.value = 0.002;
    limiter.release.value = 0.12;
    limiter.connect(GrooveSound.audio.destination);
    GrooveSound.master = GrooveSound.audio.createGain();
    GrooveSound.master.connect(limiter);
    GrooveSound.rate = GrooveSound.audio.sampleRate;
    Module.grooveSound = GrooveSound;
    // Browsers start sound only from a player's gesture.
    var unlock = function() {
      GrooveSound.unlocked = true;
      if (!GrooveSound.hidden && GrooveSound.audio.state !== 'running') GrooveSound.audio.resume();
    };
    ['pointerdown', 'touchstart', 'touchend', 'mousedown', 'keydown'].forEach(function(t) {
      window.addEventListener(t, unlock, true);
    });
    return GrooveSound.rate;
  },

  groove_js_audio_hidden__deps: ['$GrooveSound'],
  groove_js_audio_hidden: function(hidden) {
    GrooveSound.hidden = !!hidden;
    if (!GrooveSound.audio) return;
    if (hidden) GrooveSound.audio.suspend();
    else if (GrooveSound.unlocked) GrooveSound.audio.resume();
  },

  // Starts the sound worker on the clips, named one a line in clip-number
  // order, the first `effects` of them effects, with the effects' and the
  // songs' files (the worker has no asset folder); 0 when there is no worker
  // to be had (the host then makes the sound itself).
  groove_js_audio_make__deps: ['$GrooveSound'],
  groove_js_audio_make: function(names, rate, effects, effectsFile, songs) {
    var S = GrooveSound;
    S.names = UTF8ToString(names).split('\n');
    S.effectsFile = UTF8ToString(effectsFile);
    S.songs = UTF8ToString(songs);
    if (!S.audio || typeof Worker === 'undefined') return 0;
    var worker;
    try {
      worker = new Worker('synth-worker.js');
    } catch (e) {
      console.warn('groove: no sound worker (' + e + '): the page makes the sound');
      return 0;
    }
    S.worker = worker;
    S.maker = 'worker';
    var channels = function(m) {
      return function(buffer) {
        buffer.copyToChannel(m.left, 0);
        buffer.copyToChannel(m.right, 1);
      };
    };
    worker.onmessage = function(e) {
      var m = e.data;
      if (m.memory) S.workerMemory = m.memory;
      if (m.stretch) {
        S.stretchMade(m.voice, m.stretch, m.from, m.frames, channels(m));
      } else if (m.done) {
        S.maker = 'worker, done';
      } else if (m.failed) {
        S.failedClips[m.number] = true;
      } else {
        var buffer = S.audio.createBuffer(2, m.frames, rate);
        channels(m)(buffer);
        S.clips[m.number] = buffer;
      }
    };
    worker.onerror = function(e) {
      // What is not made yet is made by the page, as without a worker.
      console.warn('groove: the sound worker stopped (' + (e.message || e) + '): the page makes the rest');
      e.preventDefault();
      worker.terminate();
      S.worker = null;
      S.maker = 'page';
      S.voices.forEach(function(v) { if (v && v.music) v.pending = 0; });
    };
    worker.postMessage({rate: rate, names: S.names, effects: effects, start: S.kStartSeconds,
                        effectsFile: S.effectsFile, songs: S.songs});
    return 1;
  },

  // 0 still being made by the worker, 1 ready, 2 cannot be made, 3 the
  // worker is gone and the host makes it.
  groove_js_audio_clip_state__deps: ['$GrooveSound'],
  groove_js_audio_clip_state: function(number) {
    if (GrooveSound.clips[number]) return 1;
    if (GrooveSound.failedClips[number]) return 2;
    return GrooveSound.maker === 'page' ? 3 : 0;
  },

  groove_js_audio_clip__deps: ['$GrooveSound'],
  groove_js_audio_clip: function(number, samples, frames, rate) {
    if (!GrooveSound.audio) return;
    var buffer = GrooveSound.audio.createBuffer(2, frames, rate);
    GrooveSound.fill16(buffer, samples, frames);
    GrooveSound.clips[number] = buffer;
  },

  groove_js_audio_start__deps: ['$GrooveSound'],
  groove_js_audio_start: function(voice, clip, offset, loop, gainValue) {
    var buffer = GrooveSound.clips[clip];
    if (!GrooveSound.audio || !buffer) return;
    GrooveSound.stopVoice(voice);
    var source = GrooveSound.audio.createBufferSource();
    source.buffer = buffer;
    source.loop = !!loop;
    var gain = GrooveSound.newGain(gainValue);
    source.connect(gain);
    source.start(0, loop ? offset % buffer.duration : offset);
    GrooveSound.voices[voice] = {source: source, gain: gain};
  },

  groove_js_audio_gain__deps: ['$GrooveSound'],
  groove_js_audio_gain: function(voice, gain) {
    var v = GrooveSound.voices[voice];
    if (v) v.gain.gain.value = gain;
  },

  groove_js_audio_stop__deps: ['$GrooveSound'],
  groove_js_audio_stop: function(voice) {
    GrooveSound.stopVoice(voice);
  },

  // A track the module streams itself (no worker): measured, ready to start.
  groove_js_music_ready__deps: ['$GrooveSound'],
  groove_js_music_ready: function(number) {
    if (!GrooveSound.clips[number]) GrooveSound.clips[number] = true;
  },

  groove_js_music_start__deps: ['$GrooveSound'],
  groove_js_music_start: function(slot, number, offset, loop, gain, frames) {
    GrooveSound.musicStart(slot, number, offset, loop, gain, frames);
  },

  // Tops up every track playing; when one needs a stretch the module makes
  // (no worker), writes {voice, clip, from, frames} to `wanted` and returns 1.
  groove_js_music_due__deps: ['$GrooveSound'],
  groove_js_music_due: function(wanted) {
    var S = GrooveSound;
    if (!S.audio) return 0;
    for (var slot = 0; slot < S.voices.length; ++slot) {
      var v = S.voices[slot];
      var ask = v && v.music ? S.topUp(v, slot) : null;
      if (!ask) continue;
      HEAP32[wanted >> 2] = slot;
      HEAP32[(wanted >> 2) + 1] = ask.number;
      HEAP32[(wanted >> 2) + 2] = ask.from;
      HEAP32[(wanted >> 2) + 3] = ask.frames;
      return 1;
    }
    return 0;
  },

  groove_js_music_stretch__deps: ['$GrooveSound'],
  groove_js_music_stretch: function(slot, from, samples, frames) {
    var v = GrooveSound.voices[slot];
    if (!v || !v.music) return;
    GrooveSound.stretchMade(slot, v.pending, from, frames, function(buffer) {
      GrooveSound.fill16(buffer, samples, frames);
    });
  },
});
