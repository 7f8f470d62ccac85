// The time service: scaled and unscaled frame time, the time scale, the
// fixed physics step and the frame rate the hosts should aim for.
#pragma once

#include <cstdint>

namespace groove {

class Log;

struct Time {
  static constexpr float kFixedDeltaTime = 0.02f;
  static constexpr float kMaximumDeltaTime = 1.f / 3.f;
  // The fastest the world may run. A frame then brings at most
  // kMaximumDeltaTime * 100 / kFixedDeltaTime = 1,667 physics steps, so
  // the step count cannot overflow, and the accumulator stays under 34 s,
  // where a float's spacing (4e-6 s) is far below a step: every step taken
  // off it shrinks it, and the loop that takes them always ends. The game's
  // own scales (0, the default 1, a dive's boost of 2) lie well inside.
  static constexpr float kMaximumTimeScale = 100.f;

  float timeScale = 1.f;
  float deltaTime = 0;          // real frame time (capped) times timeScale
  float unscaledDeltaTime = 0;  // real frame time (capped)
  double time = 0;              // scaled seconds since the runtime started
  double unscaledTime = 0;
  int64_t frameCount = 0;
  int targetFrameRate = -1;  // -1: as fast as the host likes (it vsyncs)
  float fixedDeltaTime = kFixedDeltaTime;
  float fixedAccumulator = 0;

  // Starts a frame of the given real length; returns the physics steps due.
  // A time scale set out of bounds is brought back first (a line in log).
  int BeginFrame(double realSeconds, Log* log = nullptr);
  // Sets the time scale within [0, kMaximumTimeScale]: a larger one is the
  // maximum, a negative one or no number at all 0, each with a line in log.
  void SetTimeScale(double scale, Log* log);
};

}  // namespace groove
