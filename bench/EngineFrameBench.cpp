// Frame cost of the runtime with a busy scene: 1,000 objects that each have
// a body, a trigger collider and an Update, drifting through each other so
// that contacts keep starting (bench/BusyWorld.h); once as that alone, once
// with a sprite on every object as well (visibility and the draw list on
// top); then without sprites from 100 to 100,000 objects at the same density. Also counts heap
// allocations per frame in that steady state (the per-frame path must not allocate).
#include <benchmark/benchmark.h>

#include "bench/BusyWorld.h"
#include "bench/CountingAllocator.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

namespace groove {
namespace {

// Drifts its object around the busy world's closed field: leaving at one
// edge brings it back at the other, so the population and the contact churn
// stay steady.
class BenchDrifter : public Component {
 public:
  static void Describe(Schema<BenchDrifter>&) {}
  const bench::BusyWorld* world = nullptr;  // the scene's, alive as long as it
  int contacts = 0;
  void Update() override {
    GameObject& go = gameObject();
    Vec3 p = go.localPosition;
    const Vec2 wrapped = world->Wrap({p.x, p.y});
    p.x = wrapped.x;
    p.y = wrapped.y;
    go.localPosition = p;
  }
  void OnTriggerEnter2D(Collider2D&) override { ++contacts; }
};
GROOVE_COMPONENT(BenchDrifter)

struct BusyScene {
  bench::BusyWorld busy;  // before the runtime, so it outlives the scene's drifters
  Runtime runtime;
  long long Contacts() const {
    long long n = 0;
    for (auto* d : runtime.scene()->FindObjectsOfType<BenchDrifter>()) n += d->contacts;
    return n;
  }
};

void Build(BusyScene& world, int count, bool sprites) {
  auto scene = std::make_unique<Scene>(world.runtime, "bench");
  Scene& s = *scene;
  GameObject* cam = s.CreateObject("Main Camera");
  cam->tag = "MainCamera";
  cam->AddComponent<Camera>();
  world.busy = bench::BusyWorld::Make(count);
  const bench::BusyWorld& busy = world.busy;
  for (int i = 0; i < count; ++i) {
    const bench::BusyBody& b = busy.bodies[static_cast<size_t>(i)];
    GameObject* go = s.CreateObject("thing");
    go->tag = i % 3 == 0 ? "Coin2" : "Obstacle";
    go->localPosition = {b.position.x, b.position.y, 0};
    go->AddComponent<Rigidbody2D>()->velocity = b.velocity;
    if (b.circle) {
      go->AddComponent<CircleCollider2D>()->radius = b.radius;
    } else {
      go->AddComponent<BoxCollider2D>()->size = b.size;
    }
    if (sprites) {
      auto* sprite = go->AddComponent<SpriteRenderer>();
      sprite->sprite.SetName(i % 3 == 0 ? "coin" : "bullet");
      sprite->sortingOrder = i % 4;
    }
    auto* drifter = go->AddComponent<BenchDrifter>();
    drifter->world = &busy;
  }
  world.runtime.SetScene(std::move(scene));
  // Warm up: every list and scratch buffer reaches its steady size.
  for (int i = 0; i < 600; ++i) world.runtime.Frame(1.0 / 60.0);
}

void BM_EngineFrame(benchmark::State& state) {
  BusyScene world;
  Build(world, static_cast<int>(state.range(0)), state.range(1) != 0);
  long long contactsBefore = world.Contacts();
  long long allocsBefore = bench::Allocations();
  bench::TraceAllocations(true);
  long long frames = 0;
  for (auto _ : state) {
    world.runtime.Frame(1.0 / 60.0);
    ++frames;
  }
  bench::TraceAllocations(false);
  long long allocs = bench::Allocations() - allocsBefore;
  state.counters["allocs_per_frame"] =
      benchmark::Counter(frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0);
  state.counters["contacts_per_frame"] = benchmark::Counter(
      frames ? static_cast<double>(world.Contacts() - contactsBefore) / static_cast<double>(frames)
             : 0);
  state.counters["draw_items"] = static_cast<double>(world.runtime.drawList().items.size());
  state.counters["ns_per_object"] = benchmark::Counter(
      static_cast<double>(state.range(0)),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EngineFrame)
    ->ArgNames({"objects", "sprites"})
    ->Args({1000, 0})
    ->Args({1000, 1})
    ->Unit(benchmark::kMicrosecond);
// The cost per object as the world grows at the same density: it should
// stay about flat (ns_per_object at 100k within 1.5 times that at 1k).
BENCHMARK(BM_EngineFrame)
    ->Name("BM_EngineScaling")
    ->ArgNames({"objects", "sprites"})
    ->Args({100, 0})
    ->Args({10000, 0})
    ->Args({100000, 0})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace groove

BENCHMARK_MAIN();
