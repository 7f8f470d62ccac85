// Our physics beside a peer engine's on the same world (bench/BusyWorld.h:
// the bodies, sizes, velocities and trigger pairs of groove-bench-engine),
// one physics step of 1/50 s at a time, with the same wrap at the field's
// edges, printed side by side with the ratio, so it is measured in one run.
//
// Keep the comparison honest: the peer does more per step (a contact solver
// that sensors skip but still pass through, exact polygon shapes with a skin,
// end events and a persistent contact list), ours only moves bodies and
// reports trigger begins. Both are given only sensors/triggers.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "bench/BusyWorld.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace groove {
namespace {

constexpr float kStep = Time::kFixedDeltaTime;
constexpr int kWarmSteps = 500;

class CountBegins : public Component {
 public:
  static void Describe(Schema<CountBegins>&) {}
  long long* begins = nullptr;
  void OnTriggerEnter2D(Collider2D&) override { ++*begins; }
};
GROOVE_COMPONENT(CountBegins)

// Ours: a scene with the bodies, stepped by its PhysicsWorld.
struct Ours {
  Runtime runtime;
  Scene* scene = nullptr;
  PhysicsWorld physics;
  bench::BusyWorld world;
  std::vector<GameObject*> objects;
  long long begins = 0;  // each side of a pair hears it: halved when reported

  explicit Ours(int count) : world(bench::BusyWorld::Make(count)) {
    auto s = std::make_unique<Scene>(runtime, "peer");
    for (const bench::BusyBody& b : world.bodies) {
      GameObject* go = s->CreateObject("thing");
      go->localPosition = {b.position.x, b.position.y, 0};
      go->AddComponent<Rigidbody2D>()->velocity = b.velocity;
      if (b.circle)
        go->AddComponent<CircleCollider2D>()->radius = b.radius;
      else
        go->AddComponent<BoxCollider2D>()->size = b.size;
      go->AddComponent<CountBegins>()->begins = &begins;
      objects.push_back(go);
    }
    scene = s.get();
    runtime.SetScene(std::move(s));
    runtime.Frame(0);  // the scene starts: its lists are filled
  }
  void Step() {
    physics.Step(*scene, kStep);
    for (GameObject* go : objects) {
      Vec2 p = world.Wrap(go->localPosition.xy());
      go->localPosition.x = p.x;
      go->localPosition.y = p.y;
    }
  }
  long long Pairs() const { return begins / 2; }
};

// The peer: the same bodies as sensors in a world without gravity.
struct Peer : b2ContactListener {
  b2World b2{b2Vec2(0, 0)};
  bench::BusyWorld world;
  std::vector<b2Body*> bodies;
  long long begins = 0;

  explicit Peer(int count) : world(bench::BusyWorld::Make(count)) {
    b2.SetContactListener(this);
    for (const bench::BusyBody& b : world.bodies) {
      b2BodyDef def;
      def.type = b2_dynamicBody;
      def.position.Set(b.position.x, b.position.y);
      def.linearVelocity.Set(b.velocity.x, b.velocity.y);
      def.fixedRotation = true;
      b2Body* body = b2.CreateBody(&def);
      b2FixtureDef fix;
      fix.isSensor = true;
      fix.density = 1;
      b2CircleShape circle;
      b2PolygonShape box;
      if (b.circle) {
        circle.m_radius = b.radius;
        fix.shape = &circle;
      } else {
        box.SetAsBox(b.size.x / 2, b.size.y / 2);
        fix.shape = &box;
      }
      body->CreateFixture(&fix);
      bodies.push_back(body);
    }
  }
  void BeginContact(b2Contact*) override { ++begins; }
  void Step() {
    b2.Step(kStep, 8, 3);
    for (b2Body* body : bodies) {
      const b2Vec2 p = body->GetPosition();
      const Vec2 w = world.Wrap({p.x, p.y});
      if (w.x != p.x || w.y != p.y) body->SetTransform(b2Vec2(w.x, w.y), 0);
    }
  }
  long long Pairs() const { return begins; }
};

template <class World>
void BM_Step(benchmark::State& state) {
  World w(static_cast<int>(state.range(0)));
  for (int i = 0; i < kWarmSteps; ++i) w.Step();
  const long long before = w.Pairs();
  long long steps = 0;
  for (auto _ : state) {
    w.Step();
    ++steps;
  }
  state.counters["begins_per_step"] =
      steps ? static_cast<double>(w.Pairs() - before) / static_cast<double>(steps) : 0;
}
BENCHMARK_TEMPLATE(BM_Step, Ours)
    ->Name("ours")
    ->ArgName("bodies")
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_Step, Peer)
    ->Name("box2d")
    ->ArgName("bodies")
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond);

// Prints the usual table, then one line per world size: both CPU times
// (steadier than wall time on a loaded machine) and their ratio.
class SideBySide : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      const std::string name = r.benchmark_name();
      const size_t slash = name.find('/');
      if (slash == std::string::npos) continue;
      times_[name.substr(slash + 1)][name.substr(0, slash)] = r.GetAdjustedCPUTime();
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const auto& [size, t] : times_) {
      auto ours = t.find("ours"), peer = t.find("box2d");
      if (ours == t.end() || peer == t.end() || ours->second <= 0) continue;
      std::printf("%s: ours %.1f us, box2d %.1f us of CPU per step: box2d takes %.1f times ours\n",
                  size.c_str(), ours->second, peer->second, peer->second / ours->second);
    }
  }

 private:
  std::map<std::string, std::map<std::string, double>> times_;
};

}  // namespace
}  // namespace groove

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  groove::SideBySide reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
