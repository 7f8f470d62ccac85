// Frame time of the desktop host on the software renderer, offscreen: the
// whole frame (runtime, sound reconciliation, drawing) for the game scene
// when it exists (else a showcase fixture), drawing alone, and a text-heavy
// list. Reported as medians over repetitions, with the heap allocations a
// frame makes on any thread (the music's worker included).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/CountingAllocator.h"
#include "bench/DataFolder.h"
#include "engine/core/AssetLibrary.h"
#include "engine/core/Scene.h"
#include "hosts/desktop/DesktopHost.h"

namespace {

using groove::DesktopHost;

DesktopHost* Host() {
  static std::unique_ptr<DesktopHost> host = [] {
    auto h = std::make_unique<DesktopHost>();
    DesktopHost::Options o;
    o.offscreen = true;
    if (!h->Open(o)) {
      std::fprintf(stderr, "bench: %s\n", h->error().c_str());
      std::exit(1);
    }
    std::string data = groove::bench::FreshDataFolder("groove-bench-desktop");
    h->runtime().files.SetRoot(data);
    std::string game = h->runtime().assets().Path("scenes/game.json");
    std::string scene = std::filesystem::exists(game) ? game : GROOVE_BENCH_FIXTURE;
    std::fprintf(stderr, "bench: scene %s\n", scene.c_str());
    h->runtime().scenes.LoadFileNow(scene);
    for (int i = 0; i < 60; ++i) {  // first rasterizations out of the way
      h->PrepareScreen();
      h->runtime().Frame(1.0 / 60);
      h->Draw();
    }
    return h;
  }();
  return host.get();
}

// A frame that paints (as every frame does while something moves); with
// still=1, the same screen left alone, which is not painted again.
void BM_DesktopFrame(benchmark::State& state) {
  DesktopHost* h = Host();
  const bool still = state.range(0) != 0;
  const uint64_t paintedBefore = h->paintedFrames();
  const long long allocsBefore = groove::bench::Allocations();
  groove::bench::TraceAllocations(true);
  for (auto _ : state) {
    h->PrepareScreen();
    h->runtime().Frame(1.0 / 60);
    if (!still) h->Repaint();
    h->Draw();
    h->Present();
  }
  groove::bench::TraceAllocations(false);
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(groove::bench::Allocations() - allocsBefore),
                         benchmark::Counter::kAvgIterations);
  state.counters["items"] = static_cast<double>(h->runtime().drawList().items.size());
  state.counters["painted"] = benchmark::Counter(
      static_cast<double>(h->paintedFrames() - paintedBefore), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DesktopFrame)
    ->ArgName("still")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

void BM_DesktopPaintOnly(benchmark::State& state) {
  DesktopHost* h = Host();
  for (auto _ : state) {
    h->painter().Paint(h->runtime().drawList(), h->box());
    SDL_RenderFlush(h->renderer());  // SDL batches: make it rasterize now, as a present would
  }
}
BENCHMARK(BM_DesktopPaintOnly)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

// Thirty labels and thirty sprites, as a busy menu would show.
void BM_DesktopPaintBusyList(benchmark::State& state) {
  DesktopHost* h = Host();
  static const std::string sprite = "coin", label = "Score 12345\nBest 67890";
  groove::DrawList list;
  list.screenWidth = h->box().width;
  list.screenHeight = h->box().height;
  for (int i = 0; i < 30; ++i) {
    groove::DrawItem s;
    s.kind = groove::DrawItem::Kind::Sprite;
    s.sprite = &sprite;
    s.position = {static_cast<float>(i % 6) * 70.f, static_cast<float>(i / 6) * 150.f};
    s.size = {64, 64};
    s.rotation = static_cast<float>(i) * 12.f;
    list.items.push_back(s);
    groove::DrawItem t;
    t.kind = groove::DrawItem::Kind::Text;
    t.text = &label;
    t.position = s.position;
    t.size = {140, 60};
    t.fontSize = 18;
    t.color = {1, 0.9f, 0.2f, 1};
    list.items.push_back(t);
  }
  for (auto _ : state) {
    h->painter().Paint(list, h->box());
    SDL_RenderFlush(h->renderer());
  }
}
BENCHMARK(BM_DesktopPaintBusyList)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
