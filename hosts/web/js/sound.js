// Sound: the runtime's audio list played with Web Audio through a limiter.
// The clips are made by the sound worker (synth-worker.js) or, without one,
// by the module; voices are buffer sources with a gain each.
mergeInto(LibraryManager.library, {
  $GrooveSound: {
    // Sound: clip number -> AudioBuffer; voice -> {source, gain}.
    audio: null,
    master: null,
    clips: [],
    failedClips: [],
    maker: 'page',  // who makes the clips: 'worker' (then 'worker, done') or 'page'
    voices: [],
    unlocked: false,
    hidden: false,
    stopVoice: function(v) {
      var voice = GrooveSound.voices[v];
      if (!voice) return;
      try { voice.source.stop(); } catch (e) {}
      voice.source.disconnect();
      voice.gain.disconnect();
      GrooveSound.voices[v] = null;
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
    // Browsers start sound only from a player's gesture.
    var unlock = function() {
      GrooveSound.unlocked = true;
      if (!GrooveSound.hidden && GrooveSound.audio.state !== 'running') GrooveSound.audio.resume();
    };
    ['pointerdown', 'touchstart', 'touchend', 'mousedown', 'keydown'].forEach(function(t) {
      window.addEventListener(t, unlock, true);
    });
    return GrooveSound.audio.sampleRate;
  },

  groove_js_audio_hidden__deps: ['$GrooveSound'],
  groove_js_audio_hidden: function(hidden) {
    GrooveSound.hidden = !!hidden;
    if (!GrooveSound.audio) return;
    if (hidden) GrooveSound.audio.suspend();
    else if (GrooveSound.unlocked) GrooveSound.audio.resume();
  },

  // Starts the sound worker on the clips, named one a line in clip-number
  // order; 0 when there is no worker to be had (the host then makes the
  // clips itself).
  groove_js_audio_make__deps: ['$GrooveSound'],
  groove_js_audio_make: function(names, rate) {
    if (!GrooveSound.audio || typeof Worker === 'undefined') return 0;
    var worker;
    try {
      worker = new Worker('synth-worker.js');
    } catch (e) {
      console.warn('groove: no sound worker (' + e + '): the page makes the sound');
      return 0;
    }
    GrooveSound.maker = 'worker';
    worker.onmessage = function(e) {
      var m = e.data;
      if (m.done) {
        GrooveSound.maker = 'worker, done';
      } else if (m.failed) {
        GrooveSound.failedClips[m.number] = true;
      } else {
        var buffer = GrooveSound.audio.createBuffer(2, m.frames, rate);
        buffer.getChannelData(0).set(m.left);
        buffer.getChannelData(1).set(m.right);
        GrooveSound.clips[m.number] = buffer;
      }
    };
    worker.onerror = function(e) {
      // The clips not made yet are made by the page, as without a worker.
      console.warn('groove: the sound worker stopped (' + (e.message || e) + '): the page makes the rest');
      e.preventDefault();
      worker.terminate();
      GrooveSound.maker = 'page';
    };
    worker.postMessage({rate: rate, names: UTF8ToString(names).split('\n')});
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
  groove_js_audio_clip: function(number, samples, frames, rate, loop) {
    if (!GrooveSound.audio) return;
    var buffer = GrooveSound.audio.createBuffer(2, frames, rate);
    var left = buffer.getChannelData(0), right = buffer.getChannelData(1);
    var s = samples >> 1;
    for (var i = 0; i < frames; ++i) {
      left[i] = HEAP16[s + 2 * i] / 32768;
      right[i] = HEAP16[s + 2 * i + 1] / 32768;
    }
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
    var gain = GrooveSound.audio.createGain();
    gain.gain.value = gainValue;
    source.connect(gain);
    gain.connect(GrooveSound.master);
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
});
