// The falling objects: speeds fixed at creation, the diagonal dive, the
// bullet's aim, collected coins flying on scaled time, pickups that sink
// while the player swipes down, clean-up once out of view.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/SpriteRenderer.h"
#include "freefall/Bullet.h"
#include "freefall/DanceMove.h"
#include "freefall/DiagonalEnemyBehavior.h"
#include "freefall/ElementPower.h"
#include "freefall/FreefallWorld.h"

namespace groove {
namespace {

using test::FreefallWorld;

// Fixture for objects that move by themselves. The game manager is disabled before the first
// frame, so its own loop cannot alter the speeds a test writes into it. gameStarted is cleared
// after StartRun, which sets it, and with it false the spawner adds nothing to the scene.
class FallingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    f.gm->SetEnabled(false);
    f.StartRun();
    f.gm->gameStarted = false;  // nothing else spawns
  }
  GameObject* Spawn(GameObject* templ, Vec3 at) { return f.world.scene().Instantiate(*templ, at); }
  FreefallWorld f;
};

TEST_F(FallingTest, StraightMoversKeepTheSpeedOfTheirCreation) {
  f.gm->currentSpeedDifficulty = 5;
  GameObject* enemy = Spawn(f.spawner->Enemies[0].get(), {0, -7.2f, 0});
  GameObject* obstacle = Spawn(f.spawner->obstacle[1].get(), {1, -7.2f, 0});
  GameObject* coin = Spawn(f.spawner->Coins.get(), {2, -7.2f, 0});
  // The objects take their speed in this first frame. The change to 9 comes after it and must
  // reach only the enemy spawned later.
  f.world.Frame();
  f.gm->currentSpeedDifficulty = 9;
  f.world.Frames(30);
  for (GameObject* o : {enemy, obstacle, coin})
    EXPECT_EQ(o->GetComponent<Rigidbody2D>()->velocity, (Vec2{0, 5})) << o->name;
  // Thirty frames at 60 per second are half a second, so the enemy rises 5 * 0.5 = 2.5 units. The
  // tolerance is slightly more than one physics step of 0.02 s, which moves it 0.1.
  EXPECT_NEAR(enemy->position().y, -7.2f + 5 * 0.5f, 0.11f) << "25 physics steps";
  GameObject* later = Spawn(f.spawner->Enemies[1].get(), {0, -7.2f, 0});
  f.world.Frame();
  EXPECT_EQ(later->GetComponent<Rigidbody2D>()->velocity, (Vec2{0, 9}));
}

TEST_F(FallingTest, DiagonalEnemyDivesAtWhereTheHeroineWas) {
  f.gm->currentSpeedDifficulty = 5;
  f.heroine->localPosition = {0.5f, 3, 0};
  GameObject* t = f.world.scene().CreateTemplate("diagonal");
  t->AddComponent<DiagonalEnemyBehavior>()->rb = t->AddComponent<Rigidbody2D>();
  GameObject* d = Spawn(t, {-0.5f, -6, 0});  // 9 below and 1 to the left of her
  f.world.Frame();
  auto* dive = d->GetComponent<DiagonalEnemyBehavior>();
  // The vector to her is (0.5 + 0.5, 3 + 6) = (1, 9). Both velocity components are that vector
  // times 0.15, and atan2(9, 1) gives the 83.66 degrees expected below.
  EXPECT_NEAR(dive->rb->velocity.x, 0.15f, 1e-5);
  EXPECT_NEAR(dive->rb->velocity.y, 1.35f, 1e-5);
  EXPECT_NEAR(dive->angle, 83.66f, 0.01f);
  EXPECT_NEAR(d->rotation(), 83.66f, 0.01f);
  EXPECT_EQ(dive->targetPosition, (Vec3{1, 9, 0})) << "the vector to her";
  // She moves to the other side of the enemy, so any steering after the first frame would turn the
  // x velocity negative.
  f.heroine->localPosition.x = -2;
  f.world.Frames(5);
  EXPECT_NEAR(dive->rb->velocity.x, 0.15f, 1e-5) << "no steering afterwards";
}

TEST_F(FallingTest, BulletFacesTheHeroineAndFliesThatWayWithTheLaunchKickOnTop) {
  f.heroine->localPosition = {3, 3, 0};
  GameObject* t = f.world.scene().CreateTemplate("bullet");
  auto* b = t->AddComponent<Bullet>();
  b->rb = t->AddComponent<Rigidbody2D>();
  b->rb->mass = 50;
  b->speed = 4;
  GameObject* shot = Spawn(t, {0, 0, 0});
  f.world.Frame(0);  // Start only, no physics step
  auto* bullet = shot->GetComponent<Bullet>();
  EXPECT_EQ(bullet->player.get(), f.heroine);
  EXPECT_NEAR(bullet->angle, 45, 1e-4);
  // From (0, 0) to (3, 3) the angle is 45 degrees, where sine and cosine are equal, so c = 2.83
  // serves both axes. The kick of 100 on a mass of 50 adds 2 to y only, giving about 4.83.
  const float c = 4 * std::cos(45 * kDeg2Rad);
  EXPECT_NEAR(bullet->rb->velocity.x, c, 1e-4);
  EXPECT_NEAR(bullet->rb->velocity.y, c + 100.f / 50, 1e-4);
}

TEST_F(FallingTest, CollectedCoinFliesToTheIconOnScaledTime) {
  // The icon must exist before the coin's first frame, because the coin has its collector by the
  // end of that frame.
  GameObject* icon = f.world.Create("CoinIcon");
  icon->localPosition = {2, 5, 0};
  GameObject* coin = Spawn(f.spawner->Coins.get(), {2, -4, 0});
  f.world.Frame();
  auto* c = coin->GetComponent<SpawningCoin>();
  EXPECT_EQ(c->coinCollector.get(), icon);
  // With the velocity cleared, physics adds no rise of its own and the distances below come from
  // the flight alone.
  c->rb->velocity = {0, 0};
  c->collected = true;
  f.world.runtime().time.timeScale = 0;
  f.world.Frames(10);
  EXPECT_FLOAT_EQ(coin->position().y, -4) << "time scale 0: it stands still";
  f.world.runtime().time.timeScale = 1;
  // The coin climbs from -4 to 2. Only 3 units then remain to the icon at y 5, less than the 6 of
  // another such frame, so the next one must stop on the icon.
  f.world.Frame(0.05);  // 120 x 0.05 = 6 units, spawning paused all along
  EXPECT_NEAR(coin->position().y, 2, 1e-4);
  f.world.Frame(0.05);
  EXPECT_EQ(coin->position(), icon->position()) << "no overshoot";
}

// Runs the same scenario for both pickup types. Their icon lists have different names, so the
// caller passes a pointer to the member. The helper builds its own template and checks the
// instance it made, so a pickup left by an earlier call does not disturb it.
template <class Pickup>
void PickupSinksWhileSwipingDown(FreefallWorld& f, std::vector<Sprite> Pickup::*icons) {
  GameObject* t = f.world.scene().CreateTemplate("pickup");
  auto* p = t->AddComponent<Pickup>();
  p->rb = t->AddComponent<Rigidbody2D>();
  p->mySpriteRenderer = t->AddComponent<SpriteRenderer>();
  p->speed = 2;
  (p->*icons) = {Sprite{"move_basic"}, Sprite{"move_fox"}, Sprite{"move_break"}};
  // Set before the pickup exists, so its very first frame already sees the down swipe.
  f.input->currentGestureV = "down";
  f.world.runtime().random.Queue(0.5);  // icon 1
  GameObject* made = f.world.scene().Instantiate(*t, Vec3{0, -5, 0});
  f.world.Frame();
  auto* pickup = made->GetComponent<Pickup>();
  EXPECT_EQ(pickup->id, 1);
  EXPECT_EQ(pickup->mySpriteRenderer->sprite.name, "move_fox");
  EXPECT_EQ(pickup->rb->velocity, (Vec2{0, -2})) << "down from its first frame";
  f.input->currentGestureV = "none";
  // The velocity is worked out anew while the pickup lives, unlike the straight movers: dropping
  // the word turns -2 into +2 one frame later.
  f.world.Frame();
  EXPECT_EQ(pickup->rb->velocity, (Vec2{0, 2}));
}

TEST_F(FallingTest, PickupsSinkWhileThePlayerSwipesDown) {
  PickupSinksWhileSwipingDown<DanceMove>(f, &DanceMove::danceMovesIcons);
  PickupSinksWhileSwipingDown<ElementPower>(f, &ElementPower::elementIcons);
}

TEST_F(FallingTest, ObjectsGoOnceTheyLeaveTheView) {
  GameObject* t = f.spawner->Enemies[0].get();
  // EnemyTemplate adds no renderer, so the template gets one with a sprite before it is
  // instantiated.
  t->AddComponent<SpriteRenderer>()->sprite = Sprite{"enemy_0"};
  // At 12 units per second half a second lifts the enemy from -7.2 to about -1.2, inside the view
  // of -6 to 6. Two more seconds add 24 units, far beyond the top.
  f.gm->currentSpeedDifficulty = 12;
  Ref<GameObject> enemy = Spawn(t, {-2.3f, -7.2f, 0});  // clear of the heroine's path
  f.world.Frames(30);                                   // risen into view
  ASSERT_TRUE(enemy);
  f.world.Frames(120);  // and out at the top
  EXPECT_FALSE(enemy);
}

}  // namespace
}  // namespace groove
