// Frame cost of a long, busy run in the real game scene, headless: the
// whole game (spawner, falling objects, contacts, background, HUD) after a
// minute and a half of play, when the spawner waits least. The heroine keeps
// the break-dance shield up the whole time, so that nothing ends the run and
// the shield keeps smashing enemies and obstacles and sending coins to the
// counter. Also counts heap allocations per frame, spawns included: the
// templates the game spawns keep copies ready from load (see "copiesReady"
// in docs/data-formats.md), so that this is zero.
//
// A second case measures the boss fight: beams, the spark's grip and boss
// dance battles answered by swipes, with nothing spawned.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "bench/CountingAllocator.h"
#include "bench/DataFolder.h"
#include "boss/BossBrain.h"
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

[[noreturn]] void Fail(const std::string& why) {
  std::fprintf(stderr, "bench: %s\n", why.c_str());
  std::exit(1);
}

// The game scene from a fresh data folder under the temporary folder, then
// the start script run through to its end.
void StartGameScene(Runtime& runtime, const char* folder, const char* start) {
  const std::string data = bench::FreshDataFolder(folder);
  host::RunnerOptions options;
  options.dataDir = data;
  // The game scene (a start without one opens the consent scene), moved in:
  // GCC 12 warns falsely of overlapping copies when a literal is assigned.
  options.scene = std::string("1");
  std::string error;
  std::ostringstream out, err;
  if (!options.Apply(runtime, out, error)) Fail(error);
  host::ScriptRunner runner(runtime, out, err);
  std::istringstream script(start);
  if (runner.Run(script, "start") != host::ScriptRunner::kHeld) Fail(err.str());
}

// From the menu into a run with the basic move, past the tutorial, with the
// boss kept away so that the spawner never stops.
constexpr const char* kStartRun = R"(
until Scene.buildIndex == 1 within 120
frames 10
set MyGameManager.tutorialCompleted true
tap AnnouncementsOk
tap StartButton
frames 20
tap DanceMoveBasic
until MyGameManager.gameStarted == true within 240
set MyGameManager.timeForBossBattle 1000000
)";

class BusyRun {
 public:
  BusyRun() {
    StartGameScene(runtime_, "groove-bench-freefall", kStartRun);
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
  bench::TraceAllocations(true);
  long long frames = 0;
  for (auto _ : state) {
    run.Frame();
    ++frames;
  }
  bench::TraceAllocations(false);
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
    bench::TraceAllocations(true);
    for (int i = 0; i < kFrames; ++i) {
      auto t0 = std::chrono::steady_clock::now();
      run.Frame();
      auto t1 = std::chrono::steady_clock::now();
      us[static_cast<size_t>(i)] = std::chrono::duration<double, std::micro>(t1 - t0).count();
    }
    allocs = bench::Allocations() - allocsBefore;
    bench::TraceAllocations(false);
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

// ---- the boss fight ----

// As above, but the boss time comes at once.
constexpr const char* kStartBoss = R"(
until Scene.buildIndex == 1 within 120
frames 10
set MyGameManager.tutorialCompleted true
tap AnnouncementsOk
tap StartButton
frames 20
tap DanceMoveBasic
until MyGameManager.gameStarted == true within 240
set MyGameManager.timeForBossBattle 0.5
until Boss/BossBrain.currentBossState == 1 within 1200
)";

class BossFight {
 public:
  BossFight() {
    StartGameScene(runtime_, "groove-bench-boss", kStartBoss);
    Scene& scene = *runtime_.scene();
    gameManager_ = scene.FindObjectOfType<MyGameManager>();
    player_ = scene.FindObjectOfType<PlayerScript>();
    danceMoves_ = scene.FindObjectOfType<DanceMovesManager>();
    brain_ = scene.FindObjectOfType<BossBrain>();
    if (!gameManager_ || !player_ || !danceMoves_ || !brain_) Fail("the game scene lacks a part");
    // The beam passes through her: only the boss dance battles could end the
    // fight, and they are answered.
    player_->protectedByBreakDanceShield = true;
    for (int i = 0; i < 60 * 60; ++i) Frame();  // a minute into the fight
  }

  void Frame() {
    // The boss never falls: its third escape would open the story.
    if (brain_->timesFreeFromConstraint == 2) {
      brain_->timesFreeFromConstraint = 0;
      brain_->bossHP = BossBrain::kHitPoints;
    }
    Answer();
    runtime_.Frame(host::ScriptRunner::kFrameSeconds);
    runtime_.input.Clear();
  }
  Runtime& runtime() { return runtime_; }
  long long Escapes() const { return escapes_; }
  bool Over() const {
    return gameManager_->dead || !gameManager_->gameStarted || !brain_->enabled();
  }

 private:
  // A swipe of the expected word over four frames, once the gesture is asked.
  void Answer() {
    // The word counts once the battle has chosen it for this gesture.
    if (swipeFrame_ == 0 &&
        !(danceMoves_->activateDanceMove && danceMoves_->chooseEstablishedOnce &&
          !danceMoves_->nextGesture && danceMoves_->currentDanceMoveGesture != lastAnswered_))
      return;
    if (swipeFrame_ == 0) {
      const std::string& w = danceMoves_->currentPerformingGesture;
      dx_ = w == "left" ? -300.f : w == "right" ? 300.f : 0.f;
      dy_ = w == "down" ? -300.f : w == "up" ? 300.f : 0.f;
      lastAnswered_ = danceMoves_->currentDanceMoveGesture;
      if (lastAnswered_ == danceMoves_->numberOfGesturesForDanceMove) ++escapes_;
    }
    static constexpr TouchPhase kPhases[] = {TouchPhase::Began, TouchPhase::Moved,
                                             TouchPhase::Moved, TouchPhase::Ended};
    const float k = swipeFrame_ == 0 ? 0.f : swipeFrame_ == 1 ? 0.5f : 1.f;
    touch_[0].phase = kPhases[swipeFrame_];
    touch_[0].position = {540 + dx_ * k, 900 + dy_ * k};
    runtime_.input.SetFrame(touch_, false);
    swipeFrame_ = (swipeFrame_ + 1) % 4;
    if (swipeFrame_ == 0 && !danceMoves_->activateDanceMove) lastAnswered_ = -1;
  }

  Runtime runtime_;
  MyGameManager* gameManager_ = nullptr;
  PlayerScript* player_ = nullptr;
  DanceMovesManager* danceMoves_ = nullptr;
  BossBrain* brain_ = nullptr;
  std::vector<Touch> touch_ = std::vector<Touch>(1);
  int swipeFrame_ = 0;
  int lastAnswered_ = -1;
  float dx_ = 0, dy_ = 0;
  long long escapes_ = 0;
};

void BM_BossFightFrame(benchmark::State& state) {
  BossFight fight;
  const long long escapesBefore = fight.Escapes();
  long long logLines = 0;
  fight.runtime().log.SetSink([&](std::string_view) { ++logLines; });
  const long long allocsBefore = bench::Allocations();
  bench::TraceAllocations(true);
  long long frames = 0;
  for (auto _ : state) {
    fight.Frame();
    ++frames;
  }
  bench::TraceAllocations(false);
  if (fight.Over()) state.SkipWithError("the fight ended; the figures are not of a fight");
  const double n = frames ? static_cast<double>(frames) : 1;
  state.counters["allocs_per_frame"] = static_cast<double>(bench::Allocations() - allocsBefore) / n;
  state.counters["escapes_per_minute"] =
      static_cast<double>(fight.Escapes() - escapesBefore) / n * 3600;
  // The debug lines the fight must write (the swipe's reading and the
  // lightning's colour at each gesture, the repeated draw after a grip);
  // the log keeps them in memory of its own, with no heap.
  state.counters["log_lines_per_frame"] = static_cast<double>(logLines) / n;
  state.counters["objects"] = static_cast<double>(fight.runtime().scene()->ObjectCount());
}
BENCHMARK(BM_BossFightFrame)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(3600)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace groove

BENCHMARK_MAIN();
