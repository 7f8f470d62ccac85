// synth-worker.js: the game's sound made off the page's main thread. A
// clip takes a while to make (a music track about a tenth of a second on a
// desktop, several times that on a phone), which on the main thread would
// hold up the frames; here the page's frames go on. The page starts the
// worker with its AudioContext's rate and the clip names (synth_worker.js),
// gets each clip as two float channels as it is made, and the worker closes
// once all are made, its memory going with it.
#include <emscripten.h>

#include <cstdint>
#include <vector>

#include "engine/audio/Synth.h"

namespace {
std::vector<int16_t> made;  // the last clip made, interleaved stereo
}  // namespace

extern "C" {

// Makes a clip at the rate: its frames, 0 when it cannot be made.
EMSCRIPTEN_KEEPALIVE int groove_synth_make(const char* name, int rate) {
  if (!groove::audio::Synth::Render(name, rate, made)) return 0;
  return static_cast<int>(made.size() / 2);
}

// The samples of the clip last made.
EMSCRIPTEN_KEEPALIVE const int16_t* groove_synth_samples() {
  return made.data();
}

// Lets the samples go once the page has its copy.
EMSCRIPTEN_KEEPALIVE void groove_synth_release() {
  std::vector<int16_t>().swap(made);
}

}  // extern "C"
