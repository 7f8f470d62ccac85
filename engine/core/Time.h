// The time service: scaled and unscaled frame time, the time scale, the
// fixed physics step and the frame rate the hosts should aim for.
#pragma once

#include <cstdint>

namespace groove {

struct Time {
  static constexpr float kFixedDeltaTime = 0.02f;
  static constexpr float kMaximumDeltaTime = 1.f / 3.f;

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
  int BeginFrame(double realSeconds);
};

}  // namespace groove
