// The free-fall prefabs in a small scene: they load, and through real
// physics a coin column is caught and counted, an enemy's warning zone
// starts a battle, the side wall leaves the view and goes, the drill smashes.
#include <gtest/gtest.h>

#include "dance/DanceMovesManager.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "freefall/CollectCoin.h"
#include "freefall/InputManager.h"
#include "freefall/MainSpawner.h"
#include "freefall/ObstacleBehavior.h"
#include "freefall/ParallaxScrolling.h"
#include "freefall/PlayerScript.h"
#include "run/MyGameManager.h"
#include "support/TestWorld.h"

namespace groove {
namespace {

// Each test gets a fresh scene from the JSON fixture. SetUp runs one frame before the lookups, so
// the scene has started when a test begins. The three pointers only observe objects that the
// world's scene holds. A missing one fails SetUp fatally, and gtest then skips the test body.
class FallFixtureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.Frame();
    gm = world.scene().FindObjectOfType<MyGameManager>();
    spawner = world.scene().FindObjectOfType<MainSpawner>();
    heroine = world.scene().Find("Nubi");
    ASSERT_TRUE(gm && spawner && heroine);
  }
  Random& rnd() { return world.runtime().random; }
  test::TestWorld world{GROOVE_TEST_DIR "/fixtures/freefall/fall.json"};
  MyGameManager* gm = nullptr;
  MainSpawner* spawner = nullptr;
  GameObject* heroine = nullptr;
};

TEST_F(FallFixtureTest, CoinColumnUnderTheHeroineIsCaughtAndCounted) {
  auto* counter = world.scene().Find("CoinIcon")->GetComponent<CollectCoin>();
  // Queued draws are used up in order: the column length first, then the x position. 0.5 on a
  // length of 1 to 5 gives 3.
  rnd().Queue(0.5);  // three coins
  rnd().Queue(0.5);  // in the middle
  spawner->SpawnCoins();
  ASSERT_EQ(world.scene().CountWithTag("Coin2"), 3u);
  // The loop ends at the third coin. The 400 frames are a ceiling, so a missed coin fails the
  // checks below instead of hanging the test.
  for (int i = 0; i < 400 && counter->coins < 3; ++i) world.Frame();
  EXPECT_EQ(counter->coins, 3);
  EXPECT_EQ(world.scene().CountWithTag("Coin2"), 0u);
}

TEST_F(FallFixtureTest, EnemyWarningZoneStartsABattleAgainstThatEnemy) {
  // With this flag set the spawner places enemies relative to the heroine. Without it the enemy
  // would appear at the fixed enemySpawnPosition.
  gm->tutorialFirstDanceMovePerformed = true;
  rnd().Queue(0.0);  // the first enemy
  rnd().Queue(0.5);  // right under her
  spawner->SpawnEnemies();
  GameObject* enemy = world.scene().FindWithTag("Enemy");
  ASSERT_NE(enemy, nullptr);
  auto* dance = world.scene().FindObjectOfType<DanceMovesManager>();
  for (int i = 0; i < 300 && !dance->danceBattleStarted; ++i) world.Frame();
  EXPECT_TRUE(dance->danceBattleStarted);
  EXPECT_EQ(dance->enemyToDestroy.get(), enemy);
  // The battle freezes scaled time, so the enemy still stands where its zone touched her when the
  // next check compares heights.
  EXPECT_EQ(world.runtime().time.timeScale, 0);
  EXPECT_LT(enemy->position().y, heroine->position().y) << "the zone reaches her before the enemy";
  EXPECT_FALSE(gm->dead);
}

TEST_F(FallFixtureTest, SideWallStaysClearOfTheOtherSideAndGoesOnceOutOfView) {
  heroine->localPosition.x = -1;
  // A Ref turns false once its object is destroyed, which makes it usable as the loop condition. A
  // plain pointer would dangle there.
  Ref<GameObject> wall = world.scene().Instantiate(*spawner->obstacle[1], Vec3{5, -7.2f, 0});
  for (int i = 0; i < 600 && wall; ++i) world.Frame();
  EXPECT_FALSE(wall) << "destroyed after leaving the view at the top";
  EXPECT_FALSE(gm->dead);
}

TEST_F(FallFixtureTest, DrillSmashesTheFollowingObstacleButTheMiddleGirderKills) {
  auto* input = world.scene().FindObjectOfType<InputManager>();
  // The flag is set directly, which bypasses the down swipe and its condition that there is
  // something to smash.
  input->drillActive = true;
  Ref<GameObject> balloons = world.scene().Instantiate(*spawner->obstacle[2], Vec3{0, -7.2f, 0});
  for (int i = 0; i < 300 && balloons; ++i) world.Frame();
  EXPECT_FALSE(balloons);
  EXPECT_FALSE(gm->dead);
  world.scene().Instantiate(*spawner->obstacle[0], Vec3{0, -7.2f, 0});
  for (int i = 0; i < 300 && !gm->dead; ++i) world.Frame();
  EXPECT_TRUE(gm->dead);
}

TEST_F(FallFixtureTest, BackgroundDriftsInTheMenu) {
  auto* layer = world.scene().Find("Near 0")->GetComponent<ParallaxScrolling>();
  EXPECT_EQ(layer, nullptr) << "the near clouds follow the fall speed instead";
  GameObject* far = world.scene().Find("Far 0");
  const float x = far->position().x;
  // The run was never started here, so the drift measured over these frames is the menu's own.
  world.Frames(30);
  EXPECT_LT(far->position().x, x);
  EXPECT_EQ(far->position().y, 0);
}

}  // namespace
}  // namespace groove
