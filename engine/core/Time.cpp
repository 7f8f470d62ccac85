// Frame timing rules: the 1/3 s cap and physics steps on scaled time.
#include "engine/core/Time.h"

#include <algorithm>

namespace groove {

int Time::BeginFrame(double realSeconds) {
  float real = static_cast<float>(std::clamp(realSeconds, 0.0, double{kMaximumDeltaTime}));
  unscaledDeltaTime = real;
  deltaTime = real * (timeScale > 0 ? timeScale : 0.f);
  time += deltaTime;
  unscaledTime += real;
  ++frameCount;
  fixedAccumulator += deltaTime;
  int steps = 0;
  // A small tolerance keeps 1/60 s frames from drifting a step late.
  while (fixedAccumulator + 1e-6f >= fixedDeltaTime) {
    fixedAccumulator -= fixedDeltaTime;
    ++steps;
  }
  if (fixedAccumulator < 0) fixedAccumulator = 0;
  return steps;
}

}  // namespace groove
