// The battle: which sequence a battle asks for, how swipes are taken or
// ignored, the real-time limit per gesture, and the poses they strike.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dance/DanceRig.h"
#include "dance/DecorationStar.h"
#include "dance/HandIconFix.h"
#include "dance/VFXForPoses.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"

namespace groove {
namespace {

using test::DanceRig;
using States = DanceMovesManager::ZephAnimationStates;

// ---- the sequence of the coming battle ----

struct SelectionCase {
  // The id of the move of the run, 0 to 2 here. The secret move, 3, is left out because its length
  // is drawn at random; SecretLengthTest below covers it.
  int move;
  bool bossBattle;
  // Normal battles use entries 0 to 3 and boss battles 4 to 7, so the index is the move id, plus 4
  // for a boss: move 1 gives 1 or 5.
  int list;  // index in the list of lists
};

// Only the TEST_P below uses this fixture. The plain TESTs that share its name derive from
// ::testing::Test and take no parameter.
class SelectionTest : public ::testing::TestWithParam<SelectionCase> {};

TEST_P(SelectionTest, MoveAndBattleKindPickTheList) {
  const SelectionCase c = GetParam();
  DanceRig rig;
  rig.UseMove(c.move);
  // Set by hand right before the direct call, with no frame in between. A frame could change the
  // flag: on a clear screen it turns true, as the menu test further down relies on.
  rig.spawner->startBossBattlePossible = c.bossBattle;
  rig.dance->SelectDanceMove();
  EXPECT_EQ(rig.dance->currentDanceMove, c.list);
  EXPECT_FALSE(rig.dance->usingSecretDanceMove);
  const auto& list = rig.dance->danceMovesGesturesList.at(static_cast<size_t>(c.list));
  // Despite its name this holds the index of the last gesture, not the count: a list of two gives
  // 1, and an empty list gives -1.
  EXPECT_EQ(rig.dance->numberOfGesturesForDanceMove, static_cast<int>(list.size()) - 1);
}

INSTANTIATE_TEST_SUITE_P(Lists, SelectionTest,
                         ::testing::Values(SelectionCase{0, false, 0}, SelectionCase{1, false, 1},
                                           SelectionCase{2, false, 2}, SelectionCase{0, true, 4},
                                           SelectionCase{1, true, 5}, SelectionCase{2, true, 6}));

TEST(SelectionTest, ListOfListsHoldsTheSceneListsInOrder) {
  DanceRig rig;
  DanceMovesManager& d = *rig.dance;
  // The order matters as much as the contents, since currentDanceMove is a plain index into it.
  // Moving a boss list away from positions 4 to 7 would make a battle ask for another move's
  // words.
  const std::vector<std::vector<std::string>> expected{
      d.gesturesToPerformDM0,     d.gesturesToPerformDM1,     d.gesturesToPerformDM2,
      d.gesturesToPerformDM3,     d.bossGesturesToPerformDM0, d.bossGesturesToPerformDM1,
      d.bossGesturesToPerformDM2, d.bossGesturesToPerformDM3};
  EXPECT_EQ(d.danceMovesGesturesList, expected);
  // The shipped lists get longer with the better moves, and boss battles
  // are longer than normal ones.
  EXPECT_LT(d.gesturesToPerformDM0.size(), d.gesturesToPerformDM1.size());
  EXPECT_LT(d.gesturesToPerformDM1.size(), d.gesturesToPerformDM2.size());
  EXPECT_LT(d.gesturesToPerformDM0.size(), d.bossGesturesToPerformDM0.size());
  EXPECT_GE(d.bossGesturesToPerformDM0.size(), 2u);
}

// The rig's constructor has already run the first frame, so lists copied once at waking would
// still hold the scene's words here. The battle has to pick up the change, because tests
// throughout set their own sequences this way.
TEST(SelectionTest, ListChangedAfterWakingIsWhatTheBattleAsksFor) {
  DanceRig rig;
  rig.UseMove(0);
  rig.dance->gesturesToPerformDM0 = {"down", "down"};
  rig.StartBattle();
  EXPECT_EQ(rig.dance->numberOfGesturesForDanceMove, 1);
  rig.world.Frame();
  EXPECT_EQ(rig.dance->currentPerformingGesture, "down");
}

// The last index is -1 while the current gesture starts at 0, so the sequence is already complete
// at the first battle step and no swipe is awaited. The battle must end as a win rather than read
// from the empty list or time out.
TEST(SelectionTest, EmptyListIsWonWithoutAGesture) {
  DanceRig rig;
  rig.UseMove(1);
  rig.dance->gesturesToPerformDM1.clear();
  rig.StartBattle();
  EXPECT_EQ(rig.dance->numberOfGesturesForDanceMove, -1);
  rig.world.Frame();
  EXPECT_TRUE(rig.dance->win);
  EXPECT_FALSE(rig.gm->dead);
}

// The secret move draws its length: 4 to 6 gestures in a normal battle,
// 6 to 8 in a boss battle, each equally likely.
struct SecretLengthCase {
  bool bossBattle;
  double draw;
  // Index of the last gesture, so one less than the length: 3 stands for four gestures.
  int last;
};

class SecretLengthTest : public ::testing::TestWithParam<SecretLengthCase> {};

TEST_P(SecretLengthTest, LengthComesFromOneDraw) {
  const SecretLengthCase c = GetParam();
  DanceRig rig;
  rig.UseMove(DanceMovesManager::kSecretMove);
  rig.spawner->startBossBattlePossible = c.bossBattle;
  rig.dance->gesturesToPerformDM3 = {"up"};  // never read
  rig.dance->bossGesturesToPerformDM3 = {"up"};
  // Fixes the next random draw. Selection is called directly afterwards, without a frame, so
  // nothing else can use the draw up first.
  rig.world.runtime().random.Queue(c.draw);
  rig.dance->SelectDanceMove();
  EXPECT_EQ(rig.dance->currentDanceMove, c.bossBattle ? 7 : 3);
  EXPECT_TRUE(rig.dance->usingSecretDanceMove);
  EXPECT_EQ(rig.dance->numberOfGesturesForDanceMove, c.last);
  // An empty queue shows that the length really came from the queued draw and did not match by
  // luck.
  EXPECT_EQ(rig.world.runtime().random.Queued(), 0u);
}

// Both ends and the middle of each range. A draw of 1.0 must still give the longest length and not
// one past it: last index 5, six gestures, in a normal battle and 7, eight gestures, in a boss
// battle.
INSTANTIATE_TEST_SUITE_P(
    Lengths, SecretLengthTest,
    ::testing::Values(SecretLengthCase{false, 0.0, 3}, SecretLengthCase{false, 0.5, 4},
                      SecretLengthCase{false, 1.0, 5}, SecretLengthCase{true, 0.0, 5},
                      SecretLengthCase{true, 0.5, 6}, SecretLengthCase{true, 1.0, 7}));

// The list is selected twice. The first call sees a clear screen and takes the boss list, 1 + 4 =
// 5. Meeting an enemy leaves that choice alone, and the end of the intro selects again, now with
// an enemy present, which gives the normal list 1.
TEST(SelectionTest, MenuPickOnAClearScreenIsReplacedAtTheBattlesIntro) {
  DanceRig rig;
  rig.UseMove(DanceMovesManager::kFoxMove);
  rig.world.Frame();
  ASSERT_TRUE(rig.spawner->startBossBattlePossible);  // nothing on screen in the menu
  rig.dance->SelectDanceMove();
  EXPECT_EQ(rig.dance->currentDanceMove, 5);
  rig.MeetEnemy();
  EXPECT_EQ(rig.dance->currentDanceMove, 5) << "the intro has not ended yet";
  rig.PlayIntro();
  EXPECT_EQ(rig.dance->currentDanceMove, 1);
  EXPECT_EQ(rig.dance->numberOfGesturesForDanceMove,
            static_cast<int>(rig.dance->gesturesToPerformDM1.size()) - 1);
}

// ---- the intro ----

TEST(BattleTest, ContactStopsTheWorldAndTheIntroStartsTheGesturePhase) {
  // The waits here straddle the intro's 1.2 s: 60 frames make 1.0 s, and 15 more make 1.25 s. They
  // advance although timeScale is 0, which is what shows that the intro does not run on game time.
  DanceRig rig;
  rig.UseMove(0);
  rig.MeetEnemy();
  EXPECT_TRUE(rig.dance->danceBattleStarted);
  EXPECT_EQ(rig.timeScale(), 0);
  EXPECT_TRUE(rig.overlay->activeSelf());
  EXPECT_FALSE(rig.word->activeInHierarchy());
  rig.Seconds(1.0);
  EXPECT_FALSE(rig.dance->activateDanceMove) << "the intro runs on real time for 1.2 s";
  // Read before the intro ends, so the count holds only what has played up to 1.0 s. It is checked
  // further down against at least two plays.
  const unsigned sounds = rig.gm->sfx2->playSerial;
  rig.Seconds(0.25);
  EXPECT_TRUE(rig.dance->activateDanceMove);
  EXPECT_EQ(rig.dance->currentAnimationState, States::WaitingForGesture);
  EXPECT_TRUE(rig.word->activeInHierarchy());
  EXPECT_TRUE(rig.hand->activeInHierarchy());
  EXPECT_GE(sounds, 2u) << "a letters sound for each word of the banner";
  EXPECT_EQ(rig.gm->sfx2->clip.name, "sfx_intro_letters");
}

// ---- swipes ----

TEST(BattleTest, WrongSwipeCostsOnlyTime) {
  DanceRig rig;
  rig.UseMove(0);
  // The second word is also one of the wrong swipes below. A "left" made while "up" is asked for
  // must not be kept for later or skip ahead.
  rig.dance->gesturesToPerformDM0 = {"up", "left"};
  rig.StartBattle();
  rig.Swipe("down");
  rig.Swipe("left");
  rig.world.Frame();
  EXPECT_EQ(rig.dance->currentDanceMoveGesture, 0);
  EXPECT_EQ(rig.dance->currentAnimationState, States::WaitingForGesture);
  // Two swipes of four frames and one more frame take 9/60 = 0.15 s. Had a wrong swipe restarted
  // the timer, it would stand well below 0.1 by now.
  EXPECT_GT(rig.dance->timerForGesture, 0.1f);
  rig.Swipe("up");
  // Two frames because a swipe is taken in one step and counted in the next.
  rig.world.Frames(2);
  EXPECT_EQ(rig.dance->currentDanceMoveGesture, 1);
  EXPECT_FALSE(rig.gm->dead);
}

class DiagonalTest : public ::testing::TestWithParam<const char*> {};

TEST_P(DiagonalTest, EitherWordOfADiagonalSwipeCounts) {
  DanceRig rig;
  rig.UseMove(0);
  rig.dance->gesturesToPerformDM0 = {GetParam(), "up"};
  rig.StartBattle();
  // Equal parts right and down, so the input holds a word on each axis: "right" in
  // danceModeGestureH and "down" in danceModeGestureV. Both are cleared once either has matched,
  // so the unused one cannot answer a later gesture.
  rig.Swipe(200, -200);
  rig.world.Frames(2);
  EXPECT_EQ(rig.dance->currentDanceMoveGesture, 1);
  EXPECT_EQ(rig.input->danceModeGestureH, "none") << "a used swipe is spent";
  EXPECT_EQ(rig.input->danceModeGestureV, "none");
}

INSTANTIATE_TEST_SUITE_P(Words, DiagonalTest, ::testing::Values("right", "down"));

TEST(BattleTest, TwoEqualGesturesNeedTwoSwipes) {
  DanceRig rig;
  rig.UseMove(0);
  rig.dance->gesturesToPerformDM0 = {"left", "left", "up"};
  rig.StartBattle();
  rig.Swipe("left");
  // Longer than the two frames a swipe needs to be counted. If the first "left" were still
  // pending, it would answer the second "left" as well and the index would reach 2.
  rig.world.Frames(5);
  EXPECT_EQ(rig.dance->currentDanceMoveGesture, 1);
  EXPECT_EQ(rig.dance->currentPerformingGesture, "left");
  rig.Swipe("left");
  rig.world.Frames(2);
  EXPECT_EQ(rig.dance->currentDanceMoveGesture, 2);
  EXPECT_EQ(rig.dance->currentPerformingGesture, "up");
}

TEST(BattleTest, GesturesInOrderWinAndTheEnemyGoesTheStepAfterTheLast) {
  DanceRig rig;
  rig.UseMove(0);
  rig.StartBattle();
  const int gestures = static_cast<int>(rig.dance->gesturesToPerformDM0.size());
  for (int i = 0; i < gestures; ++i) {
    EXPECT_EQ(rig.dance->currentPerformingGesture,
              rig.dance->gesturesToPerformDM0[static_cast<size_t>(i)]);
    rig.Answer();
  }
  // The index ends one past the last gesture, which is the condition for the win.
  EXPECT_EQ(rig.dance->currentDanceMoveGesture, gestures);
  EXPECT_TRUE(rig.dance->win);
  EXPECT_FALSE(rig.gm->dead);
  rig.world.Frame();  // destroys run at the end of the frame that set win
  EXPECT_EQ(rig.Count("Enemy"), 0u);
}

// ---- the time limit ----

TEST(BattleTest, TimeLimitRunsOnRealTimeWhileTheWorldStandsStill) {
  DanceRig rig;
  rig.UseMove(0);
  rig.StartBattle();
  ASSERT_EQ(rig.timeScale(), 0);
  rig.Seconds(1.0);
  rig.Answer();  // just in time: the next gesture gets a fresh limit
  rig.Seconds(1.2);
  EXPECT_FALSE(rig.gm->dead) << "the limit is per gesture, not per sequence";
  rig.Seconds(0.4);
  EXPECT_TRUE(rig.gm->dead);
  // From here on the checks cover what a loss puts back: state, gesture index, the visible objects
  // and the pending swipe. activeSelf shows that each object is switched off itself, not merely
  // hidden by its parent.
  EXPECT_EQ(rig.dance->currentAnimationState, States::BattleNotStarted);
  EXPECT_EQ(rig.dance->currentDanceMoveGesture, 0);
  EXPECT_FALSE(rig.overlay->activeSelf());
  EXPECT_FALSE(rig.word->activeSelf());
  EXPECT_FALSE(rig.hand->activeSelf());
  EXPECT_EQ(rig.input->danceModeGestureH, "none");
}

TEST(BattleTest, TimeoutWinsOverAMatchingSwipeInTheSameStep) {
  DanceRig rig;
  rig.UseMove(0);
  rig.StartBattle();
  rig.world.Frame();
  // Written straight into the input, because a real swipe takes four frames and could not be timed
  // to the very step in which the limit runs out. Both axes get the word, so it matches whichever
  // one is read.
  rig.input->danceModeGestureV = rig.dance->currentPerformingGesture;
  rig.input->danceModeGestureH = rig.dance->currentPerformingGesture;
  // Puts the timer at its limit, so the next step finds a timeout and a matching swipe together.
  // The timeout has to be handled first: the index stays 0 and nextGesture stays false.
  rig.dance->timerForGesture = rig.dance->timeToPerformDanceMove;
  rig.world.Frame();
  EXPECT_TRUE(rig.gm->dead);
  EXPECT_EQ(rig.dance->currentAnimationState, States::BattleNotStarted);
  EXPECT_EQ(rig.dance->currentDanceMoveGesture, 0);
  EXPECT_FALSE(rig.dance->nextGesture);
}

TEST(BattleTest, LostBattleLeavesTheBossFree) {
  DanceRig rig;
  rig.UseMove(0);
  rig.StartBattle();
  rig.Seconds(1.6);
  ASSERT_TRUE(rig.gm->dead);
  rig.world.Frames(2);  // the game manager ends the run
  // The spawner and the dance manager each keep their own flag for a running battle, and a loss
  // has to clear both.
  EXPECT_FALSE(rig.spawner->danceBattleGoingOn);
  EXPECT_FALSE(rig.dance->activateDanceMove);
}

// ---- poses ----

TEST(PoseTest, BasicMoveSpinsThenRepeatsItsSecondPose) {
  DanceRig rig;
  rig.UseMove(0);
  // Three gestures for a move with two poses, so the third has to fall back on the second pose.
  rig.dance->gesturesToPerformDM0 = {"up", "up", "up"};
  rig.StartBattle();
  std::vector<std::string> sprites;
  for (int i = 0; i < 3; ++i) {
    rig.Answer();
    EXPECT_EQ(rig.heroineAnimator->CurrentStateName(),
              i == 0 ? "The Spin Pose 1" : "The Spin Pose 2")
        << "gesture " << i;
    // The last effect found is taken as the newest, so this relies on objects being listed in the
    // order they were created.
    auto effects = rig.world.scene().FindObjectsOfType<VFXForPoses>();
    ASSERT_FALSE(effects.empty());
    sprites.push_back(effects.back()->gameObject().GetComponent<SpriteRenderer>()->sprite.name);
  }
  EXPECT_EQ(sprites, (std::vector<std::string>{"pose_0", "pose_1", "pose_1"}));
}

TEST(PoseTest, BreakDanceStrikesFourPosesThenDancesOnWithoutThem) {
  DanceRig rig;
  rig.UseMove(DanceMovesManager::kBreakDanceMove);
  rig.dance->gesturesToPerformDM2 = {"up", "down", "up", "down", "up", "down"};
  rig.StartBattle();
  // Poses are struck in the order 3, 2, 1, 4. The sprite number is the pose number plus 3, so pose
  // 3 shows pose_6 and pose 4 shows pose_7.
  const char* states[] = {"Break Dance Pose 3", "Break Dance Pose 2", "Break Dance Pose 1",
                          "Break Dance Pose 4"};
  const char* sprites[] = {"pose_6", "pose_5", "pose_4", "pose_7"};
  for (int i = 0; i < 6; ++i) {
    const size_t effects = rig.Live<VFXForPoses>();
    // Summed over both sources, so the check holds whichever one plays the sound. Gestures five
    // and six still play exactly one, although they strike no pose.
    const unsigned sounds = rig.gm->sfx1->playSerial + rig.gm->sfx2->playSerial;
    const std::string before = rig.heroineAnimator->CurrentStateName();
    rig.Answer();
    ASSERT_EQ(rig.dance->currentDanceMoveGesture, i + 1);
    EXPECT_EQ(rig.gm->sfx1->playSerial + rig.gm->sfx2->playSerial, sounds + 1) << i;
    // Two stars for each counted gesture, none of them gone before the check: six after the third.
    EXPECT_EQ(rig.Live<DecorationStar>(), 2u * static_cast<size_t>(i + 1)) << i;
    if (i < 5) {  // the last one wins, and the enemy is gone
      EXPECT_EQ(rig.enemy->GetComponent<Animator>()->CurrentStateName(), "Hit") << i;
    }
    if (i < 4) {
      EXPECT_EQ(rig.heroineAnimator->CurrentStateName(), states[i]);
      ASSERT_EQ(rig.Live<VFXForPoses>(), effects + 1);
      EXPECT_EQ(rig.world.scene()
                    .FindObjectsOfType<VFXForPoses>()
                    .back()
                    ->gameObject()
                    .GetComponent<SpriteRenderer>()
                    ->sprite.name,
                sprites[i]);
    } else {
      EXPECT_EQ(rig.Live<VFXForPoses>(), effects) << "no pose effect past the fourth";
      EXPECT_EQ(rig.heroineAnimator->CurrentStateName(), before) << "no new pose";
    }
  }
}

// The order of the queued draws is the order in which the battle uses them: length, first word,
// then a pose and the next word for each gesture. One draw added or removed in the code shifts all
// that follow.
TEST(PoseTest, SecretMoveDrawsWordsAndPosesAndEndsOnItsFourthPose) {
  DanceRig rig;
  rig.UseMove(DanceMovesManager::kSecretMove);
  Random& random = rig.world.runtime().random;
  random.Queue(0.0);  // length: index of the last gesture 3, so four gestures
  random.Queue(0.5);  // first word: 2 "up"
  rig.StartBattle();
  ASSERT_EQ(rig.dance->numberOfGesturesForDanceMove, 3);
  EXPECT_EQ(rig.dance->currentPerformingGesture, "up");
  const char* expectedStates[] = {"Secret Dance Pose 3", "Secret Dance Pose 1",
                                  "Secret Dance Pose 2", "Secret Dance Pose 4"};
  const char* expectedSprites[] = {"pose_10", "pose_8", "pose_9", "pose_11"};
  // Three poses share the draw: 0.0 gives pose 1, 0.5 pose 2 and 1.0 pose 3. The fourth pose is
  // kept for the last gesture.
  const double poseDraws[] = {1.0, 0.0, 0.5};
  const double nextWords[] = {0.0, 0.25, 0.75};  // right, left, down
  const char* nextWordNames[] = {"right", "left", "down"};
  for (int i = 0; i < 4; ++i) {
    if (i < 3) random.Queue(poseDraws[i]);  // the last pose is not drawn
    if (i < 3) random.Queue(nextWords[i]);
    rig.Answer();
    EXPECT_EQ(rig.heroineAnimator->CurrentStateName(), expectedStates[i]) << i;
    EXPECT_EQ(rig.world.scene()
                  .FindObjectsOfType<VFXForPoses>()
                  .back()
                  ->gameObject()
                  .GetComponent<SpriteRenderer>()
                  ->sprite.name,
              expectedSprites[i]);
    EXPECT_FALSE(rig.dance->selectRandomPoseSpriteOnce);
    if (i < 3) {
      rig.world.Frame();
      EXPECT_EQ(rig.dance->currentPerformingGesture, nextWordNames[i]);
    }
  }
  // All eight draws are used: the length, the first word, three poses and three further words. A
  // leftover would mean that something was not drawn.
  EXPECT_EQ(random.Queued(), 0u);
  rig.world.Frame();
  EXPECT_TRUE(rig.dance->win);
}

// ---- the hint ----

TEST(HintTest, HandShowsEachExpectedGestureOnceThenRests) {
  DanceRig rig;
  rig.UseMove(0);
  // The same word twice, so the hand cannot rely on a change of word to know that a new gesture is
  // due.
  rig.dance->gesturesToPerformDM0 = {"left", "left"};
  rig.StartBattle();
  rig.world.Frame();  // the chosen word is shown
  EXPECT_EQ(rig.handAnimator->CurrentStateName(), "Left");
  EXPECT_EQ(rig.word->GetComponent<Image>()->sprite.name, "word_left");
  // 42 frames, long enough for the hand's animation to end but still inside the gesture's time
  // limit.
  rig.Seconds(0.7);
  EXPECT_TRUE(rig.dance->gestureMade);
  EXPECT_EQ(rig.handAnimator->CurrentStateName(), "LeftEnded");
  rig.Answer();
  rig.world.Frame();
  EXPECT_FALSE(rig.dance->gestureMade) << "the same word again gets its own showing";
  EXPECT_EQ(rig.handAnimator->CurrentStateName(), "Left");
}

TEST(HintTest, HandEndEventWaitsWhileAGestureIsBeingCounted) {
  DanceRig rig;
  rig.UseMove(0);
  rig.StartBattle();
  // Stands for the moment between taking a swipe and counting it. An end event arriving then
  // belongs to the old word, so it must not raise gestureMade. The event is called directly, as
  // the animation would call it.
  rig.dance->nextGesture = true;
  rig.hand->GetComponent<HandIconFix>()->UpEnded();
  EXPECT_FALSE(rig.dance->gestureMade);
}

}  // namespace
}  // namespace groove
