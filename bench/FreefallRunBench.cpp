// Frame cost of a long, busy run in the real game scene, headless: the
// whole game (spawner, falling objects, contacts, background, HUD) after a
// minute and a half of play, when the spawner waits least. The heroine keeps
// the break-dance shield up the whole time, so that nothing ends the run and
// the shield keeps smashing enemies and obstacles and sending coins to the
// counter. Also counts heap allocations per frame: spawns instantiate
// templates, so unlike the bare engine this is not zero.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "bench/CountingAllocator.h"
#include "dance/DanceMovesManager.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "freefall/CollectCoin.h"
#include "freefall/PlayerScript.h"
#include "hosts/common/RunnerOptions.h"
#include "hosts/common/ScriptRunner.h"
#include "run/MyGameManager.h"

namespace groove {
namespace {

// From the menu into a run with the basic move, past the tutorial, with the
// boss kept away so that the spawner never stops.
constexpr const char* kStartRun = R"(
until Scene.buildIndex == 1 within 120
frames 10
set MyGameManager.tutorialCompleted true
tap AnnouncementsOk
frames 20
tap StartButton
frames 20
tap DanceMoveBasic
until MyGameManager.gameStarted == true within 240
set MyGameManager.timeForBossBattle 1000000
)";

class BusyRun {
 public:
  BusyRun() {
    const std::string data =
        (std::filesystem::temp_directory_path() / "groove-bench-freefall").string();
    std::filesystem::remove_all(data);
    host::RunnerOptions options;
    options.dataDir = data;
    options.scene = "1";  // the game scene; a start without one opens the consent scene
    std::string error;
    std::ostringstream out, err;
    if (!options.Apply(runtime_, out, error)) Fail(error);
    host::ScriptRunner runner(runtime_, out, err);
    std::istringstream script(kStartRun);
    if (runner.Run(script, "start") != host::ScriptRunner::kHeld) Fail(err.str());
    Scene& scene = *runtime_.scene();
    gameManager_ = scene.FindObjectOfType<MyGameManager>();
    player_ = scene.FindObjectOfType<PlayerScript>();
    coins_ = scene.FindObjectOfType<CollectCoin>();
    danceMoves_ = scene.FindObjectOfType<DanceMovesManager>();
    shield_ = scene.FindIncludingInactive("BreakDanceShield");
    if (!gameManager_ || !player_ || !coins_ || !danceMoves_ || !shield_)
      Fail("the game scene lacks a part");
    for (int i = 0; i < 90 * 60; ++i) Frame();  // past the last of the spawner's marks
  }

  void Frame() {
    if (!shield_->activeSelf()) {
      // Up again as a won break-dance battle brings it, with the reward
      // coins' speed back at its start (the shield's own payments only
      // lower it, and a run without won battles would strand its coins).
      player_->protectedByBreakDanceShield = true;
      danceMoves_->initialCoinSpeed = 4;
      shield_->SetActive(true);
    }
    runtime_.Frame(host::ScriptRunner::kFrameSeconds);
  }
  Runtime& runtime() { return runtime_; }
  int Coins() const { return coins_->coins; }
  bool Over() const { return gameManager_->dead || !gameManager_->gameStarted; }

 private:
  [[noreturn]] static void Fail(const std::string& why) {
    std::fprintf(stderr, "bench: %s\n", why.c_str());
    std::exit(1);
  }
  Runtime runtime_;
  MyGameManager* gameManager_ = nullptr;
  PlayerScript* player_ = nullptr;
  CollectCoin* coins_ = nullptr;
  DanceMovesManager* danceMoves_ = nullptr;
  GameObject* shield_ = nullptr;
};

void BM_FreefallRunFrame(benchmark::State& state) {
  BusyRun run;
  const int coinsBefore = run.Coins();
  const long long allocsBefore = bench::Allocations();
  long long frames = 0;
  for (auto _ : state) {
    run.Frame();
    ++frames;
  }
  if (run.Over()) state.SkipWithError("the run ended; the figures are not of a run");
  const double n = frames ? static_cast<double>(frames) : 1;
  state.counters["allocs_per_frame"] = static_cast<double>(bench::Allocations() - allocsBefore) / n;
  state.counters["coins_per_second"] = static_cast<double>(run.Coins() - coinsBefore) / n * 60;
  state.counters["objects"] = static_cast<double>(run.runtime().scene()->ObjectCount());
  state.counters["draw_items"] = static_cast<double>(run.runtime().drawList().items.size());
}
BENCHMARK(BM_FreefallRunFrame)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(3600)  // a minute of play per repetition
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Single frames of five minutes of the busy run, each timed on its own: the
// median and the slow tail (p99, p99.9, the slowest), and every heap
// allocation of the whole stretch, spawns included.
void BM_FreefallRunFrameTimes(benchmark::State& state) {
  constexpr int kFrames = 5 * 60 * 60;
  BusyRun run;
  std::vector<double> us(kFrames);  // before the count starts
  long long allocs = 0;
  for (auto _ : state) {
    const long long allocsBefore = bench::Allocations();
    for (int i = 0; i < kFrames; ++i) {
      auto t0 = std::chrono::steady_clock::now();
      run.Frame();
      auto t1 = std::chrono::steady_clock::now();
      us[static_cast<size_t>(i)] = std::chrono::duration<double, std::micro>(t1 - t0).count();
    }
    allocs = bench::Allocations() - allocsBefore;
  }
  if (run.Over()) state.SkipWithError("the run ended; the figures are not of a run");
  std::sort(us.begin(), us.end());
  auto at = [&](double q) { return us[static_cast<size_t>(q * (kFrames - 1))]; };
  state.counters["p50_us"] = at(0.5);
  state.counters["p99_us"] = at(0.99);
  state.counters["p99.9_us"] = at(0.999);
  state.counters["max_us"] = us.back();
  state.counters["allocs"] = static_cast<double>(allocs);
  state.counters["allocs_per_frame"] = static_cast<double>(allocs) / kFrames;
}
BENCHMARK(BM_FreefallRunFrameTimes)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace groove

BENCHMARK_MAIN();
