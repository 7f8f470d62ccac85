// The sound worker's side (see SynthWorker.cpp): one message from the page,
// {rate, names}, and one back per clip in the order named, {number, frames,
// left, right} (number counts from 1) or {number, failed: true}, then
// {done: true}. The channels are handed over, not copied.
var groovePending = null;
var grooveReady = false;

function grooveMakeAll() {
  var job = groovePending;
  groovePending = null;
  for (var i = 0; i < job.names.length; ++i) {
    var frames = Module.ccall('groove_synth_make', 'number', ['string', 'number'],
                              [job.names[i], job.rate]);
    if (!frames) {
      postMessage({number: i + 1, failed: true});
      continue;
    }
    var s = Module._groove_synth_samples() >> 1;
    var left = new Float32Array(frames), right = new Float32Array(frames);
    for (var k = 0; k < frames; ++k) {
      left[k] = HEAP16[s + 2 * k] / 32768;
      right[k] = HEAP16[s + 2 * k + 1] / 32768;
    }
    Module._groove_synth_release();
    postMessage({number: i + 1, frames: frames, left: left, right: right},
                [left.buffer, right.buffer]);
  }
  postMessage({done: true});
  close();
}

Module['onRuntimeInitialized'] = function() {
  grooveReady = true;
  if (groovePending) grooveMakeAll();
};

self.onmessage = function(e) {
  groovePending = e.data;
  if (grooveReady) grooveMakeAll();
};
