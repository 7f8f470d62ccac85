// synth-worker.js: the game's sound made off the page's main thread. A
// clip takes a while to make (an effect a few milliseconds, a second of
// music some ten), which on the main thread would hold up the frames; here
// the page's frames go on. The page starts the worker with its
// AudioContext's rate, the clip names and the effects' and songs' files
// (synth_worker.js), since the worker has no asset folder: the worker makes
// each effect whole, measures each music track and makes its start, then
// stays to make the music a stretch at a time as the page plays it, so no
// track is ever held whole.
#include <emscripten.h>

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/Synth.h"
#include "hosts/web/MusicStreams.h"

namespace {
using groove::audio::Synth;

std::vector<int16_t> made;  // the last clip or stretch made, interleaved stereo
groove::MusicStreams streams;

// Reads a file handed over (its text): empty when it is good, else what is
// wrong with it, naming the file and the field.
const char* Load(void (*load)(std::string_view, const std::string&), const char* file,
                 const char* json) {
  static std::string error;
  try {
    load(json, file);
    error.clear();
  } catch (const std::exception& e) {
    error = e.what();
  }
  return error.c_str();
}
}  // namespace

extern "C" {

// The effects' file, before the songs'.
EMSCRIPTEN_KEEPALIVE const char* groove_synth_effects(const char* json) {
  return Load(&Synth::LoadEffects, Synth::kEffectsFile, json);
}

EMSCRIPTEN_KEEPALIVE const char* groove_synth_songs(const char* json) {
  return Load(&Synth::LoadSongs, Synth::kSongsFile, json);
}

// Makes a clip whole at the rate: its frames, 0 when it cannot be made.
EMSCRIPTEN_KEEPALIVE int groove_synth_make(const char* name, int rate) {
  if (!Synth::Render(name, rate, made)) return 0;
  return static_cast<int>(made.size() / 2);
}

// Opens a music track for streaming (measuring its level, one pass over the
// loop): its frames, 0 when it cannot be streamed.
EMSCRIPTEN_KEEPALIVE int groove_synth_open(const char* name, int rate) {
  return static_cast<int>(streams.Open(name, rate));
}

// Makes `frames` frames of an open track from loop frame `from` on (round
// the loop's end) into the samples: the frames made, 0 when it is not open.
EMSCRIPTEN_KEEPALIVE int groove_synth_stream(const char* name, int from, int frames) {
  // A stretch longer than the loop is not made cut short.
  if (frames <= 0 || static_cast<std::size_t>(frames) != streams.Read(name, from, frames, made))
    return 0;
  return frames;
}

// The samples of the clip or stretch last made.
EMSCRIPTEN_KEEPALIVE const int16_t* groove_synth_samples() {
  return made.data();
}

// Lets the samples go once the page has its copy.
EMSCRIPTEN_KEEPALIVE void groove_synth_release() {
  std::vector<int16_t>().swap(made);
}

}  // extern "C"
