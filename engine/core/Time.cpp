// Frame timing rules: the 1/3 s cap and physics steps on scaled time.
#include "engine/core/Time.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Log.h"

namespace groove {

void Time::SetTimeScale(double scale, Log* log) {
  if (scale >= 0 && scale <= kMaximumTimeScale) {
    timeScale = static_cast<float>(scale);
    return;
  }
  timeScale = scale > kMaximumTimeScale ? kMaximumTimeScale : 0.f;
  if (log) {
    char line[160];
    std::snprintf(line, sizeof line, "Time: a time scale of %g is outside 0 to %g; it is %g", scale,
                  static_cast<double>(kMaximumTimeScale), static_cast<double>(timeScale));
    log->Write(line);
  }
}

int Time::BeginFrame(double realSeconds, Log* log) {
  if (!(timeScale >= 0 && timeScale <= kMaximumTimeScale)) SetTimeScale(timeScale, log);
  float real = static_cast<float>(std::clamp(realSeconds, 0.0, double{kMaximumDeltaTime}));
  unscaledDeltaTime = real;
  deltaTime = real * timeScale;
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
