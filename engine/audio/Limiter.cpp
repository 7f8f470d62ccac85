// Peak limiting with an instant attack: the held level jumps to any louder
// sample, so the gain is always low enough for the sample it is applied to,
// and the output stays under the ceiling without looking ahead.
#include "engine/audio/Limiter.h"

#include <algorithm>
#include <cmath>

namespace groove::audio {

Limiter::Limiter(int sampleRate, Settings settings) : settings_(settings) {
  settings_.ceiling = std::clamp(settings_.ceiling, 0.01f, 1.f);
  settings_.threshold = std::clamp(settings_.threshold, 0.f, settings_.ceiling);
  const double rate = std::max(sampleRate, 1);
  const double seconds = std::max(settings_.releaseSeconds, 0.001f);
  release_ = static_cast<float>(std::exp(-1.0 / (seconds * rate)));
}

float Limiter::Curve(float level) const {
  const float t = settings_.threshold, room = settings_.ceiling - settings_.threshold;
  if (level <= t) return level;
  if (room <= 0) return settings_.ceiling;
  // A rational tanh: slope 1 at the threshold, flat at the ceiling.
  const float x = std::min((level - t) / room, 3.f);
  const float bent = x * (27.f + x * x) / (27.f + 9.f * x * x);
  return t + room * std::min(bent, 1.f);
}

void Limiter::Process(float* interleavedStereo, std::size_t frames) {
  for (std::size_t i = 0; i < frames; ++i) {
    float& l = interleavedStereo[2 * i];
    float& r = interleavedStereo[2 * i + 1];
    const float peak = std::max(std::abs(l), std::abs(r));
    envelope_ = std::max(peak, envelope_ * release_);
    gain_ = envelope_ > settings_.threshold ? Curve(envelope_) / envelope_ : 1.f;
    // The clamp only catches the last rounding of the gain's division.
    const float c = settings_.ceiling;
    l = std::clamp(l * gain_, -c, c);
    r = std::clamp(r * gain_, -c, c);
  }
}

}  // namespace groove::audio
