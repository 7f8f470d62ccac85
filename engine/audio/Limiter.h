// Keeps the game's mixed sound under full scale. Effects and music are
// mixed by simple addition, so a few loud sounds at one moment add up past
// what a sample can hold and clip with a crack; every host runs its final
// mix through this before it reaches the speaker. Below the threshold the
// sound passes untouched; above it a soft knee bends the level toward the
// ceiling, which it never passes. The gain follows the loudest of the two
// channels at once and lets go slowly, so the stereo image holds and the
// music does not pump.
#pragma once

#include <cstddef>

namespace groove::audio {

class Limiter {
 public:
  // Levels are linear amplitudes (1 is full scale). A host that limits with
  // its own platform's compressor (Web Audio) sets it from these.
  struct Settings {
    float threshold = 0.7079f;  // -3 dBFS: quieter passages are left alone
    float ceiling = 0.8913f;    // -1 dBFS: headroom for the converter after us
    float releaseSeconds = 0.12f;
  };

  explicit Limiter(int sampleRate, Settings settings);
  explicit Limiter(int sampleRate) : Limiter(sampleRate, Settings{}) {}

  // In place, on interleaved stereo (left, right, left, ...). No allocation,
  // so the audio thread can call it.
  void Process(float* interleavedStereo, std::size_t frames);

  const Settings& settings() const { return settings_; }
  // The gain applied to the last frame (1: untouched).
  float gain() const { return gain_; }

 private:
  float Curve(float level) const;  // the level the knee makes of a level above the threshold

  Settings settings_;
  float release_ = 0;   // per-frame factor the held level decays by
  float envelope_ = 0;  // the held peak level
  float gain_ = 1;
};

}  // namespace groove::audio
