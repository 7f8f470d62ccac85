// The tutorial's lessons as the game manager runs them during a run, the
// step back at a death, and opening and closing the move selection.
#include <gtest/gtest.h>

#include <string>

#include "dance/DanceRig.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace groove {
namespace {

using test::DanceRig;

// A run in the tutorial, as the heroine's jump leaves it.
void StartTutorialRun(DanceRig& rig, int lesson) {
  // The fields are written directly, so no lesson logic has run yet when this returns. The lessons
  // first act in the next frame, and only because gameStarted is true.
  rig.UseMove(0);
  rig.gm->tutorialPhase = lesson;
  rig.gm->tutorialCompleted = false;
  rig.gm->gameStarted = true;
}

TEST(TutorialTest, DanceLessonSendsEnemiesStraightBelowTheHeroine) {
  DanceRig rig;
  StartTutorialRun(rig, 0);
  rig.heroine->SetPosition({1.5f, 1.15f, 0});
  rig.world.Frame();
  MainSpawner& s = *rig.spawner;
  EXPECT_FLOAT_EQ(s.enemySpawnChance, 0.99f);
  EXPECT_FLOAT_EQ(s.obstacleSpawnChance, 0);
  EXPECT_FLOAT_EQ(s.minTimeToSpawn, 1);
  EXPECT_FLOAT_EQ(s.maxTimeToSpawn, 2);
  EXPECT_EQ(s.enemySpawnPosition, (Vec3{1.5f, MainSpawner::kSpawnY, 0}));
  // Moving her between two frames tells a position that follows her from one taken once at the
  // start of the lesson: x has to go from 1.5 to -2.
  rig.heroine->SetPosition({-2, 1.15f, 0});
  rig.world.Frame();
  EXPECT_FLOAT_EQ(s.enemySpawnPosition.x, -2) << "every frame";
  // Two frames at 60 per second make 0.0333 s, so the timer has counted both frames and nothing
  // before them.
  EXPECT_NEAR(rig.gm->tutotialTimer, 2 / 60.f, 1e-5);
  EXPECT_EQ(rig.gm->gameTime, 0) << "the score does not count in the tutorial";
}

// The order matters here: a swipe counts only after tutorialObstacle is set. The hand's State
// traces the lesson: 0 before the announcement, 1 while fading in, 4 for the swipe, 2 once hidden.
TEST(TutorialTest, DrillLessonWaitsForTheAnnouncedObstacleThenADownSwipe) {
  DanceRig rig;
  StartTutorialRun(rig, 1);
  Animator& hand = *rig.gm->tutorialHandAnimator;
  rig.world.Frame();
  MainSpawner& s = *rig.spawner;
  EXPECT_FLOAT_EQ(s.enemySpawnChance, 0);
  EXPECT_FLOAT_EQ(s.obstacleSpawnChance, 0.99f);
  EXPECT_FLOAT_EQ(s.maxTimeToSpawn, 3);
  EXPECT_EQ(s.randomObstacle, 0);
  EXPECT_EQ(s.obstacleSpawnPosition, (Vec3{0, MainSpawner::kSpawnY, 0}));
  EXPECT_TRUE(s.newObstacleWarning->activeSelf());

  rig.Swipe(0, -300);  // before the obstacle is announced: no lesson learned
  EXPECT_EQ(rig.gm->tutorialPhase, 1);
  EXPECT_EQ(hand.GetInteger("State"), 0);

  rig.gm->tutorialObstacle = true;  // the spawner announces the lesson's obstacle
  rig.world.Frame();
  EXPECT_EQ(hand.GetInteger("State"), 1) << "the hand fades in";
  rig.Seconds(0.5);
  EXPECT_EQ(hand.GetInteger("State"), 4) << "and shows the downward swipe";
  EXPECT_EQ(hand.CurrentStateName(), "Lesson 1");

  rig.Swipe(0, -300);
  EXPECT_EQ(rig.gm->tutorialPhase, 2);
  EXPECT_TRUE(rig.gm->tutorialFirstObstacleSpawned);
  EXPECT_EQ(hand.GetInteger("State"), 2) << "the hand hides";
  // No extra frame is run after the swipe, so the frames played inside Swipe must include the one
  // that follows the step to lesson 2.
  EXPECT_TRUE(rig.gm->tutorialCompleted) << "lesson 2 completes in the next frame";
}

TEST(TutorialTest, CompletionSetsTheNormalMixOnceAndForAll) {
  DanceRig rig;
  StartTutorialRun(rig, 2);
  rig.world.Frame();
  MainSpawner& s = *rig.spawner;
  EXPECT_TRUE(rig.gm->tutorialCompleted);
  EXPECT_FLOAT_EQ(s.enemySpawnChance, 0.25f);
  EXPECT_FLOAT_EQ(s.obstacleSpawnChance, 0.85f);
  EXPECT_FLOAT_EQ(s.minTimeToSpawn, 1.5f);
  EXPECT_FLOAT_EQ(s.maxTimeToSpawn, 2);
  // 0.5 differs from the 0.25 written at completion, so a manager that kept writing the mix each
  // frame would be caught in the two frames below.
  s.enemySpawnChance = 0.5f;
  rig.world.Frames(2);
  EXPECT_FLOAT_EQ(s.enemySpawnChance, 0.5f) << "the lessons are over";
}

TEST(TutorialTest, LessonsDoNotRunInTheMenu) {
  DanceRig rig;
  StartTutorialRun(rig, 0);
  rig.gm->gameStarted = false;
  // The chance is read from the spawner, not written as a constant, so the test holds for whatever
  // value the scene starts with.
  const float chance = rig.spawner->enemySpawnChance;
  rig.world.Frames(3);
  EXPECT_EQ(rig.spawner->enemySpawnChance, chance);
  EXPECT_EQ(rig.gm->tutotialTimer, 0);
}

// The tutorial phase in which the heroine dies, and the phase expected one frame later.
struct StepBackCase {
  int lesson, after;
};

class TutorialStepBackTest : public ::testing::TestWithParam<StepBackCase> {};

TEST_P(TutorialStepBackTest, DeathStepsBackOneLessonAndHidesTheHand) {
  const StepBackCase c = GetParam();
  DanceRig rig;
  StartTutorialRun(rig, c.lesson);
  // The flags are seeded to fit the lesson reached: lesson 2 has all three set, lesson 1 the first
  // two, lesson 0 none.
  rig.gm->tutorialFirstDanceMovePerformed = c.lesson >= 1;
  rig.gm->tutorialObstacle = c.lesson >= 1;
  rig.gm->tutorialFirstObstacleSpawned = c.lesson >= 2;
  rig.gm->tutotialTimer = 3;
  rig.gm->dead = true;
  rig.world.Frame();
  EXPECT_EQ(rig.gm->tutorialPhase, c.after);
  EXPECT_FALSE(rig.gm->tutorialCompleted);
  EXPECT_EQ(rig.gm->tutotialTimer, 0);
  EXPECT_EQ(rig.gm->tutorialHandAnimator->GetInteger("State"), 2);
  // Back in the drill lesson, both obstacle flags are cleared so that it waits for a new
  // announcement. The dance lesson stays passed, so its flag survives.
  if (c.after == 1) {
    EXPECT_FALSE(rig.gm->tutorialObstacle);
    EXPECT_FALSE(rig.gm->tutorialFirstObstacleSpawned);
    EXPECT_TRUE(rig.gm->tutorialFirstDanceMovePerformed);
  }
  // With this flag false again, the next won battle can end the dance lesson once more.
  if (c.after == 0) {
    EXPECT_FALSE(rig.gm->tutorialFirstDanceMovePerformed);
  }
}

// The last case is the lower bound: a death in lesson 0 stays at 0 and does not go to -1.
INSTANTIATE_TEST_SUITE_P(Lessons, TutorialStepBackTest,
                         ::testing::Values(StepBackCase{2, 1}, StepBackCase{1, 0},
                                           StepBackCase{0, 0}));

// ---- the move selection ----

TEST(MoveSelectionTest, OnlyOwnedMovesCanBePickedAndTheBackKeyClosesThePanel) {
  DanceRig rig;
  // Owned and unowned moves alternate, so a button tied to the wrong index shows up.
  rig.dance->danceMovesAquired = {true, false, true, false};
  GameObject* panel = rig.world.scene().FindIncludingInactive("DanceMoveSelectionPanel");
  rig.gm->DanceMoveSelection();
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(rig.gm->backPhoneKeyState,
            MyGameManager::BackPhoneKeyState::CloseDanceMoveSelectionPanel);
  const bool expected[] = {true, false, true, false};
  for (size_t i = 0; i < 4; ++i)
    EXPECT_EQ(rig.gm->danceMovesInSelectionPanel[i]->interactable, expected[i]) << i;
  EXPECT_EQ(rig.gm->sfx1->clip.name, "sfx_click");
  // Opening and closing play the same clip, so its name cannot prove a second click. The serial
  // can, as it goes up with each start.
  const unsigned clicks = rig.gm->sfx1->playSerial;
  rig.gm->CloseDanceMoveSelection();
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(rig.gm->backPhoneKeyState, MyGameManager::BackPhoneKeyState::CanExitGame);
  EXPECT_EQ(rig.gm->sfx1->playSerial, clicks + 1);
}

TEST(MoveSelectionTest, TheMenusButtonOpensThePanelAndItsCloseButtonShutsIt) {
  DanceRig rig;
  // Runs a frame first and then reads the button's centre, so the touch lands where that frame
  // left the button. Press and release come at the same point in two separate frames.
  auto tap = [&](const char* name) {
    rig.world.Frame();
    const Vec2 at = rig.world.scene().Find(name)->GetComponent<RectTransform>()->ScreenCentre();
    rig.world.TouchFrame(TouchPhase::Began, at.x, at.y);
    rig.world.TouchFrame(TouchPhase::Ended, at.x, at.y);
  };
  GameObject* panel = rig.world.scene().FindIncludingInactive("DanceMoveSelectionPanel");
  tap("StartButton");
  EXPECT_TRUE(panel->activeSelf());
  tap("DanceMoveFox");  // not owned: the tap does nothing
  EXPECT_TRUE(panel->activeSelf());
  // The slot still holds kNoMove, which shows that the tap on the unowned move was ignored and not
  // just left without a visible effect.
  EXPECT_EQ(rig.panel->danceMoveIDSlot1, DanceMovesPanel::kNoMove);
  tap("DanceMoveSelectionClose");
  EXPECT_FALSE(panel->activeSelf());
}

}  // namespace
}  // namespace groove
