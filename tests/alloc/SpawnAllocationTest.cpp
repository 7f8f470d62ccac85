// Spawning costs no heap once a world is warm: copies of a template are made
// in the memory of destroyed ones, and every list they join keeps its room.
// Copies kept ready from load make even the first ones free. This binary
// counts every allocation (bench/CountingAllocator.cpp replaces operator new).
#include <gtest/gtest.h>

#include <vector>

#include "bench/CountingAllocator.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "support/TestWorld.h"

namespace groove {
namespace {

constexpr int kCoins = 8;

// A falling coin with a shine below it, and a catcher the coins fall through,
// so that every cycle has trigger begins to find and send.
class SpawnWorld {
 public:
  SpawnWorld() {
    Scene& scene = world.scene();
    coin = scene.CreateTemplate("Coin");
    coin->AddComponent<SpriteRenderer>();
    coin->AddComponent<Rigidbody2D>()->velocity = {0, -2};
    coin->AddComponent<CircleCollider2D>()->isTrigger = true;
    scene.CreateTemplate("Shine", coin)->AddComponent<SpriteRenderer>();
    GameObject* catcher = world.Create("Catcher");
    catcher->AddComponent<BoxCollider2D>()->size = {20, 1};
    catcher->localPosition = {0, -0.5f, 0};
    live.reserve(4 * kCoins);
  }

  void Spawn(int n = kCoins) {
    for (int i = 0; i < n; ++i)
      live.push_back(world.scene().Instantiate(*coin, Vec3{static_cast<float>(i % 8) - 4, 0, 0}));
  }
  void DestroyAll() {
    for (GameObject* c : live) world.scene().Destroy(c);
    live.clear();
  }
  // Copies come, fall through the catcher and go.
  void Cycle() {
    Spawn();
    world.Frames(30);
    DestroyAll();
    world.Frame();
  }

  test::TestWorld world;
  GameObject* coin = nullptr;
  std::vector<GameObject*> live;
};

TEST(SpawnAllocationTest, AWarmWorldSpawnsAndDestroysWithoutTheHeap) {
  SpawnWorld w;
  w.Cycle();
  w.Cycle();
  const long long before = bench::Allocations();
  for (int i = 0; i < 20; ++i) w.Cycle();
  EXPECT_EQ(bench::Allocations() - before, 0);
}

TEST(SpawnAllocationTest, CopiesKeptReadyMakeTheFirstSpawnFree) {
  SpawnWorld w;
  w.world.scene().KeepCopiesReady(*w.coin, kCoins);
  w.world.Frames(2);
  long long before = bench::Allocations();
  w.Spawn();
  EXPECT_EQ(bench::Allocations() - before, 0) << "the first copies";
  w.world.Frames(30);
  w.DestroyAll();
  before = bench::Allocations();
  w.world.Frame();
  EXPECT_EQ(bench::Allocations() - before, 0) << "their destroy, kept again";
  // More alive at once than kept ready: the extra ones are made on the heap,
  // then kept as well, so the next as many are free.
  before = bench::Allocations();
  w.Spawn(2 * kCoins);
  EXPECT_GT(bench::Allocations() - before, 0);
  w.world.Frames(30);
  w.DestroyAll();
  w.world.Frame();
  before = bench::Allocations();
  w.Spawn(2 * kCoins);
  EXPECT_EQ(bench::Allocations() - before, 0) << "twice as many, the second time";
}

}  // namespace
}  // namespace groove
