// Frame cost of the rhythm prototype, headless, once its music plays: a
// finger drags the heroine back and forth while the move buttons strike
// poses and start rolls. Also counts heap allocations per frame, which a
// steady prototype frame should not make.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "bench/CountingAllocator.h"
#include "bench/DataFolder.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "hosts/common/RunnerOptions.h"
#include "hosts/common/ScriptRunner.h"

namespace groove {
namespace {

constexpr const char* kStart = R"(
frames 2
tap Play
frames 700
)";

void BM_PrototypeFrame(benchmark::State& state) {
  const std::string data = bench::FreshDataFolder("groove-bench-prototype");
  Runtime runtime;
  host::RunnerOptions options;
  options.dataDir = data;
  options.scene = "scenes/prototype.json";
  std::string error;
  std::ostringstream out, err;
  if (!options.Apply(runtime, out, error)) {
    std::fprintf(stderr, "bench: %s\n", error.c_str());
    std::exit(1);
  }
  host::ScriptRunner runner(runtime, out, err);
  std::istringstream script(kStart);
  if (runner.Run(script, "start") != host::ScriptRunner::kHeld) {
    std::fprintf(stderr, "bench: %s\n", err.str().c_str());
    std::exit(1);
  }
  Scene& scene = *runtime.scene();
  Button* buttons[] = {scene.Find("Spin Button")->GetComponent<Button>(),
                       scene.Find("Break Button")->GetComponent<Button>(),
                       scene.Find("Secret Button")->GetComponent<Button>(),
                       scene.Find("Fox Button")->GetComponent<Button>()};
  // The finger's frames, made once: a touch down, a sweep across and back,
  // a lift.
  std::vector<Touch> finger(1);
  long long frame = 0;
  const long long allocsBefore = bench::Allocations();
  bench::TraceAllocations(true);
  for (auto _ : state) {
    const int phase = static_cast<int>(frame % 120);
    finger[0].phase = phase == 0     ? TouchPhase::Began
                      : phase == 119 ? TouchPhase::Ended
                                     : TouchPhase::Moved;
    finger[0].position = {340.f + 4.f * static_cast<float>(phase < 60 ? phase : 119 - phase), 900};
    runtime.input.SetFrame(finger, false);
    if (frame % 45 == 0) {
      Button* b = buttons[(frame / 45) % 4];
      if (b->interactable) b->Click();
    }
    runtime.Frame(host::ScriptRunner::kFrameSeconds);
    ++frame;
  }
  bench::TraceAllocations(false);
  const double n = frame ? static_cast<double>(frame) : 1;
  state.counters["allocs_per_frame"] = static_cast<double>(bench::Allocations() - allocsBefore) / n;
}
BENCHMARK(BM_PrototypeFrame)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(3600)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace groove

BENCHMARK_MAIN();
