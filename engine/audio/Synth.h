// Makes every sound of the game from code: the three looping music tracks and
// the effects. Nothing is recorded or loaded, so the game ships no audio files
// and every build and platform hears exactly the same samples.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace groove::audio {

class Synth {
 public:
  static constexpr int kMinSampleRate = 8000;
  static constexpr int kMaxSampleRate = 192000;

  // Every name Render accepts: the music first, then the effects.
  static const std::vector<std::string>& ClipNames();

  // Seconds the clip lasts, from its data alone (nothing is rendered), so a
  // host can track playback time cheaply. Negative for an unknown name.
  static double ClipLength(std::string_view name);

  // Frames Render produces at this rate; -1 for an unknown name or a rate
  // outside [kMinSampleRate, kMaxSampleRate].
  static long long ClipFrames(std::string_view name, int sampleRate);

  // True for the music: its end joins its start, so it can be played looped.
  static bool IsLoop(std::string_view name);

  // Fills interleavedStereo (left, right, left, ...) with the clip. False, with
  // the vector emptied, for an unknown name or an unsupported rate.
  static bool Render(std::string_view name, int sampleRate,
                     std::vector<int16_t>& interleavedStereo);
};

}  // namespace groove::audio
