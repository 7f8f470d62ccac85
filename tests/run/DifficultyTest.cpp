// How a run hardens over time: the score clock, the fall and background
// speeds, the spawner's and the dance gestures' time limits, the boss phase,
// and the time scale easing back after a drill dive.
#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/Animator.h"
#include "run/RunRig.h"

namespace groove {
namespace {

// Puts a started run into a chosen state (a clock reading, a speed, a flag or a time scale), steps
// the world by frames and compares what the managers hold afterwards. One fixture gives the cases
// the same starting point. Two parameterised fixtures derive from it, so one body runs over a
// table of clock marks and another over a table of dance moves. The dive and slow-motion cases
// follow the world's time scale, which lives in the runtime and not in a manager.
constexpr double kStep = 0.25;  // exact in binary, so the marks can be hit exactly

class DifficultyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rig.Wake();
    // The score clock stands while the tutorial is unfinished, so without this flag the frames
    // below would leave it where it is.
    rig.gm->tutorialCompleted = true;
    rig.StartRun();
    // The spawner's own bookkeeping is driven by hand here.
    rig.spawner->SetEnabled(false);
    rig.spawner->maxTimeToSpawn = 2;
    // Far beyond the highest mark used here (80), so the boss phase cannot start in the middle of
    // a case that is about something else.
    rig.gm->timeForBossBattle = 1000;
    rig.gm->gameTime = 0;
  }
  float Scale() { return rig.world.runtime().time.timeScale; }

  test::RunRig rig;
};

// Limits expected on the frame that lands on the mark and on the one after it. A row's "past"
// value is the next row's "at" value: the spawn wait goes 2, 1.5, 1.2, 1.
struct MarkCase {
  float mark;
  float spawnWaitAtMark, spawnWaitPast;
  float gestureTimeAtMark, gestureTimePast;
};

class DifficultyMarkTest : public DifficultyTest, public ::testing::WithParamInterface<MarkCase> {};

TEST_P(DifficultyMarkTest, ChangesComeWithTheFirstFramePastTheMark) {
  const MarkCase c = GetParam();
  // One step short of the mark: for 5 the clock starts at 4.75, the first frame lands on 5 and the
  // second on 5.25. Only the second may change a limit.
  rig.gm->gameTime = c.mark - static_cast<float>(kStep);
  rig.world.Frame(kStep);
  ASSERT_EQ(rig.gm->gameTime, c.mark);
  EXPECT_EQ(rig.spawner->maxTimeToSpawn, c.spawnWaitAtMark);
  EXPECT_EQ(rig.danceMoves->timeToPerformDanceMove, c.gestureTimeAtMark);
  rig.world.Frame(kStep);
  EXPECT_EQ(rig.spawner->maxTimeToSpawn, c.spawnWaitPast);
  EXPECT_EQ(rig.danceMoves->timeToPerformDanceMove, c.gestureTimePast);
}

// The row for 20 starts with SetUp's wait of 2 and still finds 1.5 after one frame, so the mark at
// 5 need not be crossed frame by frame to count.
INSTANTIATE_TEST_SUITE_P(Marks, DifficultyMarkTest,
                         ::testing::Values(MarkCase{5, 2, 1.5f, 1.5f, 1.5f},
                                           MarkCase{20, 1.5f, 1.2f, 1.5f, 1},
                                           MarkCase{80, 1.2f, 1, 1, 1}));

TEST_F(DifficultyTest, SpeedsGrowAFrameAtATimeUpToTheCeiling) {
  rig.gm->maxDifficultySpeed = 11;
  // Less than one step under the ceiling of 11. The 0.01 step is added whole, giving 11.005, and
  // the overshoot is kept, not cut back to 11.
  rig.gm->currentSpeedDifficulty = 10.995f;
  rig.gm->currentParallaxSpeed = 4;
  rig.world.Frame();
  EXPECT_FLOAT_EQ(rig.gm->currentSpeedDifficulty, 11.005f);
  EXPECT_FLOAT_EQ(rig.gm->currentParallaxSpeed, 4.01f);
  rig.world.Frames(5);
  EXPECT_FLOAT_EQ(rig.gm->currentSpeedDifficulty, 11.005f) << "the ceiling stops both";
  EXPECT_FLOAT_EQ(rig.gm->currentParallaxSpeed, 4.01f);

  // A speed already above the ceiling is neither raised nor pulled down, and the background speed
  // stays put along with it.
  rig.gm->currentSpeedDifficulty = 20;  // the secret shield's speed
  rig.world.Frames(3);
  EXPECT_EQ(rig.gm->currentSpeedDifficulty, 20);
  EXPECT_FLOAT_EQ(rig.gm->currentParallaxSpeed, 4.01f);
}

TEST_F(DifficultyTest, TheClockStandsDuringTheTutorialAndADanceMove) {
  rig.world.Frame(kStep);
  EXPECT_EQ(rig.gm->gameTime, 0.25f);
  rig.danceMoves->activateDanceMove = true;
  // Four steps of 0.25 would add a whole second if the clock ran.
  rig.world.Frames(4, kStep);
  EXPECT_EQ(rig.gm->gameTime, 0.25f);
  rig.danceMoves->activateDanceMove = false;
  rig.gm->tutorialCompleted = false;
  rig.world.Frames(4, kStep);
  EXPECT_EQ(rig.gm->gameTime, 0.25f);
}

TEST_F(DifficultyTest, TheBossPhaseWaitsForTheAnnouncedObstacleThenForAClearScreen) {
  GameObject* banner = rig.world.Create("BossBanner");
  banner->SetActive(false);
  rig.gm->bossBanner = banner;
  rig.bossHP->gameObject().SetActive(false);
  // The flag starts true and both objects start hidden, so each difference seen later comes from
  // the boss phase.
  rig.danceMoves->bossDanceBattleFinished = true;
  rig.gm->timeForBossBattle = 1;
  rig.gm->gameTime = 2;

  rig.spawner->newObstacle = true;
  rig.world.Frame();
  EXPECT_FALSE(rig.gm->boss) << "the announced obstacle comes first";
  EXPECT_FALSE(rig.bossHP->gameObject().activeSelf());

  // The clock (2) is past the limit (1) from the start, so the new-obstacle flag alone held the
  // boss back. With it down the boss begins, but the banner still waits for
  // startBossBattlePossible.
  rig.spawner->newObstacle = false;
  rig.spawner->startBossBattlePossible = false;
  rig.world.Frame();
  EXPECT_TRUE(rig.gm->boss) << "nothing new comes in meanwhile";
  EXPECT_TRUE(rig.bossHP->gameObject().activeSelf());
  EXPECT_FALSE(rig.danceMoves->bossDanceBattleFinished);
  EXPECT_EQ(rig.gm->currentBGMState, MyGameManager::BGMState::FadingOut);
  EXPECT_FALSE(banner->activeSelf());
  EXPECT_FALSE(rig.gm->triggerBossOnce);
  EXPECT_TRUE(rig.hud->activeSelf());

  rig.spawner->startBossBattlePossible = true;
  rig.world.Frame();
  EXPECT_TRUE(banner->activeSelf());
  EXPECT_TRUE(rig.gm->triggerBossOnce);
  EXPECT_FALSE(rig.hud->activeSelf()) << "the objects shown for the run hide";
}

struct DiveCase {
  int move;
  const char* fallingState;
};

class DrillDiveTest : public DifficultyTest, public ::testing::WithParamInterface<DiveCase> {};

TEST_P(DrillDiveTest, TheTimeScaleEasesBackInTenFramesAndTheDiveEndsOnTheLast) {
  rig.panel->danceMoveIDSlot1 = GetParam().move;
  rig.input->drillActive = true;
  // Idle is none of the falling states in the table, so the state found at the end must have been
  // set when the dive finished.
  rig.heroineAnimator->Play("Idle");
  rig.world.runtime().time.timeScale = 3;  // what a downward swipe sets
  std::vector<float> scales;
  for (int frame = 0; frame < 10; ++frame) {
    EXPECT_TRUE(rig.input->drillActive) << "still diving before frame " << frame + 1;
    rig.world.Frame();
    scales.push_back(Scale());
  }
  // Each frame takes off 0.2: 2.8 after the first, 1.2 after the ninth. Repeated subtraction
  // gathers rounding error, hence the tolerance here and the exact check only on the clamped
  // tenth.
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(scales[i], 2.8f - 0.2f * i, 1e-5f);
  EXPECT_EQ(scales[9], 1.f) << "the clamp lands on the default exactly";
  EXPECT_FALSE(rig.input->drillActive);
  EXPECT_EQ(rig.heroineAnimator->CurrentStateName(), GetParam().fallingState);
}

INSTANTIATE_TEST_SUITE_P(Moves, DrillDiveTest,
                         ::testing::Values(DiveCase{0, "Falling Normal"},
                                           DiveCase{1, "Falling Normal Fox"},
                                           DiveCase{2, "Falling Normal Break"},
                                           DiveCase{3, "Falling Normal Secret"}));

TEST_F(DifficultyTest, ASlowedTimeScaleComesBackUpAndABattleOrAPauseIsLeftAlone) {
  rig.world.runtime().time.timeScale = 0.5f;
  // Going up uses the same 0.2 step: 0.5, 0.7, 0.9. A third step would reach 1.1, so it is clamped
  // to 1.
  rig.world.Frames(2);
  EXPECT_FLOAT_EQ(Scale(), 0.9f);
  rig.world.Frame();
  EXPECT_EQ(Scale(), 1.f);

  rig.danceMoves->danceBattleStarted = true;
  rig.world.runtime().time.timeScale = 0;
  rig.world.Frames(3);
  EXPECT_EQ(Scale(), 0.f) << "a battle's time scale is its own";
  // Cleared first, so that gameStarted being false is the only thing left to hold the scale at 0.
  rig.danceMoves->danceBattleStarted = false;
  rig.gm->gameStarted = false;  // as a pause leaves it
  rig.world.Frames(3);
  EXPECT_EQ(Scale(), 0.f);
}

TEST_F(DifficultyTest, ChangeTimeScaleSetsItDirectly) {
  // Read back without a frame in between, because a frame of the run would already ease the scale
  // toward 1.
  rig.gm->ChangeTimeScale(0.25f);
  EXPECT_EQ(Scale(), 0.25f);
}

}  // namespace
}  // namespace groove
