// The spawner: in-a-row limits driven by queued draws, obstacle kinds and
// their warnings, coin columns, enemy placement and the clear-screen report.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "freefall/FreefallWorld.h"

namespace groove {
namespace {

using test::FreefallWorld;

// Unit draws, named by what the spawner takes them for. The decision's draw
// against the chances 0.3 (enemy) and 0.6 (obstacle):
constexpr double kEnemyDraw = 0.1, kObstacleDraw = 0.45, kCoinDraw = 0.9;
constexpr double kFirst = 0.0;    // an index: obstacle kind 0, the first enemy template
constexpr double kOneCoin = 0.0;  // a coin column's length: one coin
constexpr double kMiddle = 0.5;   // an x: the heroine's for an enemy, the screen's middle for coins

class SpawnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    f.gm->SetEnabled(false);  // the run's own loop would tune the spawner
    f.StartRun();
    s = f.spawner;
    s->enemySpawnChance = 0.3f;
    s->obstacleSpawnChance = 0.6f;
    s->maxEnemiesInARow = 2;
    s->maxObstaclesInARow = 2;
    s->maxCoinsInARow = 2;
  }
  Random& rnd() { return f.world.runtime().random; }

  // One decision, its delay run out, fed exactly the given draws.
  void Decide(const std::vector<double>& draws) {
    for (double d : draws) rnd().Queue(d);
    s->spawn = true;
    s->nextSpawnIn = -1;
    s->GeneralSpawnManager();
    ASSERT_FALSE(s->spawn) << "the decision was taken";
    EXPECT_EQ(rnd().Queued(), 0u) << "the decision took fewer draws than listed";
  }
  void ObstacleArrives() {
    s->newObstacle = false;
    s->selectRandomObstacleOnce = false;
  }

  FreefallWorld f;
  MainSpawner* s = nullptr;
};

// One step of a row: a decision and the draws it takes, in the order the
// spawner takes them; or an event between decisions.
struct Step {
  std::vector<double> draws;
  enum { kDecide, kObstacleArrives, kSpawnObstacle } event = kDecide;
};
// The decisions the rows are made of, with what each draws.
const Step kEnemy{{kEnemyDraw, kFirst, kMiddle}};  // an enemy spawns: template, x
const Step kEnemyHeldBack{{kEnemyDraw}};           // at the enemy limit: nothing
const Step kObstacleQueued{{kObstacleDraw}};       // an obstacle is queued
const Step kObstacleBecomesEnemy{{kObstacleDraw, kFirst, kMiddle}};
const Step kCoins{{kCoinDraw, kOneCoin, kMiddle}};  // a column: length, x
const Step kCoinsHeldBack{{kCoinDraw}};             // at the coin limit: an obstacle
const Step kArrives{{}, Step::kObstacleArrives};
const Step kSpawnObstacleCall{{}, Step::kSpawnObstacle};

struct RowCase {
  const char* name;
  std::vector<Step> steps;
  int lastSpawn, enemiesInARow;
  bool tutorialObstacleDone;
  size_t enemies, coins;
  bool newObstacle;
  int endLast, endEnemies, endObstacles, endCoins;
};

class SpawnerRowTest : public SpawnerTest, public ::testing::WithParamInterface<RowCase> {};

TEST_P(SpawnerRowTest, CountersFollowTheDraws) {
  const RowCase& c = GetParam();
  s->lastSpawn = c.lastSpawn;
  s->enemiesInARow = c.enemiesInARow;
  f.gm->tutorialFirstObstacleSpawned = c.tutorialObstacleDone;
  for (const Step& step : c.steps) {
    switch (step.event) {
      case Step::kDecide:
        Decide(step.draws);
        break;
      case Step::kObstacleArrives:
        ObstacleArrives();
        break;
      case Step::kSpawnObstacle:
        s->SpawnObstacle();
        break;
    }
  }
  EXPECT_EQ(f.Enemies(), c.enemies);
  EXPECT_EQ(f.Count("Coin2"), c.coins);
  EXPECT_EQ(s->newObstacle, c.newObstacle);
  EXPECT_EQ(s->lastSpawn, c.endLast);
  EXPECT_EQ(s->enemiesInARow, c.endEnemies);
  EXPECT_EQ(s->obsatclesInARow, c.endObstacles);
  EXPECT_EQ(s->coinsInARow, c.endCoins);
}

// lastSpawn: 0 enemy, 1 obstacle, 2 coins.
INSTANTIATE_TEST_SUITE_P(
    Rows, SpawnerRowTest,
    ::testing::Values(
        // Three enemies (counts 0, 1, 2), the fourth draw spawns nothing and queues an obstacle.
        RowCase{"FourthEnemyQueuesAnObstacle",
                {kEnemy, kEnemy, kEnemy, kEnemyHeldBack},
                2,
                0,
                true,
                3,
                0,
                true,
                0,
                0,
                0,
                0},
        RowCase{"NoObstacleBeforeTheTutorialOne",
                {kEnemy, kEnemy, kEnemy, kEnemyHeldBack},
                2,
                0,
                false,
                3,
                0,
                false,
                0,
                0,
                0,
                0},
        // Coins do not reset the enemy count: the next enemy draw still finds the limit.
        RowCase{"CoinsDoNotResetEnemies",
                {kEnemy, kEnemy, kEnemy, kCoins, kEnemyHeldBack},
                2,
                0,
                true,
                3,
                1,
                true,
                2,
                0,
                0,
                0},
        // At the obstacle limit an enemy comes instead; lastSpawn and the enemy count stay.
        RowCase{"ObstacleLimitSpawnsAnEnemy",
                {kObstacleQueued, kArrives, kObstacleQueued, kArrives, kObstacleQueued, kArrives,
                 kObstacleBecomesEnemy},
                0,
                1,
                true,
                1,
                0,
                false,
                1,
                1,
                0,
                0},
        // A queued obstacle draws its kind first, then turns an obstacle draw into coins.
        RowCase{"QueuedObstacleTurnsTheDrawToCoins",
                {kSpawnObstacleCall, Step{{kFirst, kObstacleDraw, kOneCoin, kMiddle}}},
                0,
                0,
                true,
                0,
                1,
                true,
                2,
                0,
                0,
                0},
        RowCase{"FourthCoinColumnQueuesAnObstacle",
                {kCoins, kCoins, kCoins, kCoinsHeldBack},
                0,
                0,
                true,
                0,
                3,
                true,
                2,
                0,
                0,
                0},
        RowCase{"CoinLimitQueuesEvenInTheTutorial",
                {kCoins, kCoins, kCoins, kCoinsHeldBack},
                0,
                0,
                false,
                0,
                3,
                true,
                2,
                0,
                0,
                0}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(SpawnerTest, NoDecisionBeforeTheDrawnDelayAndNoDelayWhileAnObstacleIsQueued) {
  rnd().Queue(0.5);  // delay 1 + 0.5 (1 .. 2)
  s->GeneralSpawnManager();
  EXPECT_TRUE(s->spawn);
  EXPECT_FLOAT_EQ(s->nextSpawnIn, 1.5f);
  // The delay has to be exceeded: this frame's 1/60 brings the timer to 1.5 and nothing happens,
  // the next frame decides.
  s->spawnTimer = 1.5f - 1.f / 60;  // this frame lands exactly on the delay: not past it
  f.world.Frame();
  EXPECT_TRUE(s->spawn) << "not past the delay yet";
  // Queued only now, since the frame before must not use a draw.
  rnd().Queue(kEnemyDraw);
  f.world.Frame();
  EXPECT_FALSE(s->spawn);
  EXPECT_EQ(f.Enemies(), 1u);

  s->SpawnObstacle();
  // The waiting obstacle takes this draw for its kind. Without it the kind, and so the warning,
  // would be left to chance.
  rnd().Queue(0.0);  // kind 0
  f.world.Frame();
  EXPECT_FALSE(s->spawn) << "no delay is drawn while the obstacle waits";
  EXPECT_GT(s->spawnTimer, 0) << "but the timer keeps counting";
}

TEST_F(SpawnerTest, SpawningPausesDuringABattleTheBossAndBeforeTheRun) {
  // The unary plus turns each lambda into a plain function pointer. Lambdas have distinct types,
  // and the list needs a single one.
  for (auto pause : {+[](FreefallWorld& w) { w.dance->danceBattleStarted = true; },
                     +[](FreefallWorld& w) { w.gm->boss = true; },
                     +[](FreefallWorld& w) { w.gm->gameStarted = false; }}) {
    pause(f);
    s->spawnTimer = 0.25f;
    f.world.Frame();
    // The timer is frozen, not reset, so after the pause the delay goes on from where it stopped.
    EXPECT_FLOAT_EQ(s->spawnTimer, 0.25f);
    // Undoes all three conditions, so the next round tests its own pause and not one left over.
    f.dance->danceBattleStarted = false;
    f.gm->boss = false;
    f.gm->gameStarted = true;
  }
}

// sideDraw is negative for the kind that always comes in the middle and takes no second draw. The
// other fields are the x, warning and template expected.
struct KindCase {
  double kindDraw, sideDraw;
  float x;
  const char* warning;
  const char* templ;
};

class ObstacleKindTest : public SpawnerTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(ObstacleKindTest, WarningShowsForOverASecondThenTheObstacleComes) {
  const KindCase c = GetParam();
  s->SpawnObstacle();
  rnd().Queue(c.kindDraw);
  // A draw queued for the middle kind would stay behind and be taken by a later, unrelated choice.
  if (c.sideDraw >= 0) rnd().Queue(c.sideDraw);
  GameObject* warning = f.world.scene().FindIncludingInactive(c.warning);
  int frames = 0;
  // The warning must be visible in every frame in which the obstacle is still waiting. The bound
  // of 200 frames ends the loop if the obstacle never comes.
  while (s->newObstacle && frames < 200) {
    f.world.Frame();
    ++frames;
    if (s->newObstacle) {
      ASSERT_TRUE(warning->activeSelf()) << "frame " << frames;
    }
  }
  EXPECT_EQ(frames, 61) << "the first frame past one second at 60 frames per second";
  EXPECT_FALSE(warning->activeSelf());
  GameObject* o = f.world.scene().Find(c.templ);
  ASSERT_NE(o, nullptr);
  EXPECT_FLOAT_EQ(o->position().x, c.x);
  // The new obstacle may already have moved in the frame that created it. At speed 5 one physics
  // step is about 0.1 units, inside the margin of 0.2.
  EXPECT_LT(o->position().y, -7.2f + 0.2f) << "created at -7.2 this frame";
}

INSTANTIATE_TEST_SUITE_P(Kinds, ObstacleKindTest,
                         ::testing::Values(KindCase{0.0, -1, 0, "Warning Middle", "obstacle0"},
                                           KindCase{0.5, 0.49, -5, "Warning Left", "obstacle1"},
                                           KindCase{0.5, 0.5, 5, "Warning Right", "obstacle1"}));

TEST_F(SpawnerTest, KindTwoFollowsTheHeroineDuringItsWarning) {
  s->SpawnObstacle();
  rnd().Queue(0.99);  // kind 2
  float x = -2;
  for (int n = 0; s->newObstacle; ++n) {
    ASSERT_LT(n, 600) << "the obstacle never came";
    // She drifts a little each frame so the warning has something to follow. Over 61 frames, the
    // time the other kinds take, she goes from -2 to 1.66, so an obstacle within one unit of her
    // lies above 0.5.
    x += 0.06f;
    f.heroine->localPosition.x = x;
    f.world.Frame();
  }
  GameObject* o = f.world.scene().Find("obstacle2");
  ASSERT_NE(o, nullptr);
  EXPECT_LE(std::fabs(o->position().x - x), 1.f) << "within one unit of her in the last frame";
  EXPECT_GT(o->position().x, 0.5f) << "she started at -2: it followed her";
}

TEST_F(SpawnerTest, DuringTheTutorialTheObstacleComesAsTheFieldsSayWithoutAWarning) {
  f.gm->tutorialFirstObstacleSpawned = false;
  // In the tutorial the kind and the position are read from these fields instead of being drawn,
  // so the test must fill them in first.
  s->randomObstacle = 0;
  s->obstacleSpawnPosition = {0, -7.2f, 0};
  s->SpawnObstacle();
  const size_t queued = rnd().Queued();
  for (int n = 0; s->newObstacle; ++n) {
    ASSERT_LT(n, 600) << "the obstacle never came";
    f.world.Frame();
  }
  EXPECT_FALSE(f.world.scene().FindIncludingInactive("Warning Middle")->activeSelf());
  EXPECT_NE(f.world.scene().Find("obstacle0"), nullptr);
  EXPECT_EQ(rnd().Queued(), queued);
}

// The move in slot 1, the draw for the length and the number of coins it must give.
struct ColumnCase {
  int move;
  double lengthDraw;
  int length;
};

class CoinColumnTest : public SpawnerTest, public ::testing::WithParamInterface<ColumnCase> {};

TEST_P(CoinColumnTest, ColumnLengthDependsOnTheFoxMove) {
  const ColumnCase c = GetParam();
  f.panel->danceMoveIDSlot1 = c.move;
  rnd().Queue(c.lengthDraw);
  // x = 2.375 - 0.25 * 4.75 = 1.1875, where 4.75 is the distance between the two limits on the
  // default screen.
  rnd().Queue(0.25);  // x a quarter of the way from the right limit to the left one
  s->SpawnCoins();
  const auto coins = f.world.scene().FindGameObjectsWithTag("Coin2");
  ASSERT_EQ(coins.size(), static_cast<size_t>(c.length));
  // The set sorts the heights and drops equal ones, so begin is the lowest coin and rbegin the
  // highest. A column of 9 reaches from -7.2 down to -15.2.
  std::set<float> ys;
  for (GameObject* coin : coins) {
    EXPECT_FLOAT_EQ(coin->position().x, 2.375f - 0.25f * 4.75f);
    ys.insert(coin->position().y);
  }
  EXPECT_FLOAT_EQ(*ys.rbegin(), -7.2f) << "top coin at the spawn height";
  EXPECT_FLOAT_EQ(*ys.begin(), -7.2f - static_cast<float>(c.length - 1)) << "one unit apart";
}

INSTANTIATE_TEST_SUITE_P(Columns, CoinColumnTest,
                         ::testing::Values(ColumnCase{0, 0.0, 1}, ColumnCase{0, 1.0, 5},
                                           ColumnCase{2, 0.5, 3}, ColumnCase{1, 0.0, 3},
                                           ColumnCase{1, 1.0, 9}, ColumnCase{1, 0.5, 6}));

TEST_F(SpawnerTest, EnemiesComeUnderTheHeroineOnceTheTutorialBattleIsDone) {
  f.heroine->localPosition.x = 1.5f;
  // The template is drawn first, then the offset from her x. A draw of 0.0 is the left end, so the
  // enemy appears at 1.5 - 1 = 0.5.
  rnd().Queue(0.99);  // the second template
  rnd().Queue(0.0);   // offset -1
  s->SpawnEnemies();
  GameObject* e = f.world.scene().Find("enemy1");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->position(), (Vec3{0.5f, -7.2f, 0}));
  EXPECT_NE(e->FindChild("Warning"), nullptr);

  // With the flag cleared the spawner uses enemySpawnPosition as it stands and ignores where she
  // is.
  f.gm->tutorialFirstDanceMovePerformed = false;
  s->enemySpawnPosition = {0, -7.2f, 0};
  s->SpawnEnemies();
  EXPECT_EQ(f.Enemies(), 2u);
  // Finding an enemy at x 0 ends the test as passed. The first enemy is at 0.5 and cannot be
  // mistaken for it; running out of enemies reaches the failure below.
  for (EnemyBehaivior* x : f.world.scene().FindObjectsOfType<EnemyBehaivior>())
    if (x->gameObject().position().x == 0) return;
  ADD_FAILURE() << "during the tutorial the enemy keeps the position the tutorial set";
}

TEST_F(SpawnerTest, BossWaitsForAClearScreen) {
  f.world.Frame();
  EXPECT_TRUE(s->startBossBattlePossible);
  s->SpawnCoins();
  f.world.Frame();
  EXPECT_TRUE(s->startBossBattlePossible) << "coins do not count";

  s->SpawnObstacle();
  // The report is renewed in the spawner's update, so a change to the scene shows only after a
  // frame.
  f.world.Frame();
  EXPECT_FALSE(s->startBossBattlePossible) << "a warning shows";
  for (int n = 0; s->newObstacle; ++n) {
    ASSERT_LT(n, 600) << "the obstacle never came";
    f.world.Frame();
  }
  EXPECT_FALSE(s->startBossBattlePossible) << "the obstacle is on the scene";
  for (ObstacleBehavior* o : f.world.scene().FindObjectsOfType<ObstacleBehavior>())
    f.world.scene().Destroy(&o->gameObject());
  // Stops new spawns from spoiling the clear screen. The report is still renewed while the run is
  // off, as the check after the two frames relies on it.
  f.gm->gameStarted = false;  // no more spawns
  f.world.Frames(2);
  EXPECT_TRUE(s->startBossBattlePossible);

  s->danceBattleGoingOn = true;
  f.world.Frame();
  EXPECT_FALSE(s->startBossBattlePossible) << "a battle goes on";
}

TEST(MainSpawnerLoadTest, ObstacleTemplatesMustBeThreeAndDelaysOrdered) {
  test::TestWorld w;
  MainSpawner m;
  // An empty obstacle list is accepted, so a default spawner loads.
  EXPECT_NO_THROW(m.Validate());
  GameObject* t = w.scene().CreateTemplate("t");
  m.obstacle = {t, t};
  EXPECT_THROW(m.Validate(), LoadError);
  // Three templates make the list valid again, so the next failure can only come from the delays
  // being in the wrong order.
  m.obstacle = {t, t, t};
  m.minTimeToSpawn = 2;
  m.maxTimeToSpawn = 1;
  EXPECT_THROW(m.Validate(), LoadError);
}

}  // namespace
}  // namespace groove
