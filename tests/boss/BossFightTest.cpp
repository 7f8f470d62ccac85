// The boss's attack cycle in the game scene: the draw, the beam's slide and
// way back, the grip, the three escapes and the fixes to the set-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "boss/BeamObjectScript.h"
#include "boss/BossRig.h"
#include "engine/core/Log.h"

namespace groove {
namespace {

using test::BossRig;
using Beam = BossRig::Beam;
using Grip = BossRig::Grip;

// Which attacks the boss opens, in order: 'B' a beam, 'C' a constraint.
std::string AttackOrder(BossRig& rig, size_t count) {
  // Records a letter only when an attack begins: a beam phase that stays at Start, or a spark that
  // stays shown, over several frames counts once.
  std::string order;
  GameObject& spark = *rig.brain->bossSpark;
  bool beamOn = false, sparkOn = false;
  // The frame limit ends the loop if the boss stops attacking; the order is then too short and the
  // caller's comparison fails.
  for (int i = 0; i < 20000 && order.size() < count; ++i) {
    const bool beam = rig.brain->beamAttackPhase == Beam::Start;
    if (beam && !beamOn) order += 'B';
    if (spark.activeSelf() && !sparkOn) order += 'C';
    beamOn = beam;
    sparkOn = spark.activeSelf();
    // A grip would hold up the cycle, so it is won as soon as the dance move is active. If that
    // fails, the order so far is returned.
    if (rig.dance->activateDanceMove && !rig.WinGrip()) break;
    rig.world.Frame();
  }
  return order;
}

TEST(BossAttackTest, CertainBeamsComeThreeInARowThenAConstraint) {
  BossRig rig;
  rig.Shield();
  rig.brain->beamAttackChance = 1;
  rig.BringBoss();
  // Eight attacks cover two full rounds, which shows that the count of beams in a row starts again
  // after a constraint.
  EXPECT_EQ(AttackOrder(rig, 8), "BBBCBBBC");
  EXPECT_FALSE(rig.gm->dead);
}

TEST(BossAttackTest, WithoutBeamsTheSecondDrawIsRepeatedWithTheErrorLine) {
  BossRig rig;
  rig.brain->beamAttackChance = 0;
  rig.BringBoss();
  EXPECT_EQ(AttackOrder(rig, 1), "C");
  ASSERT_TRUE(rig.WinGrip());
  // Cleared after the grip is won, so only lines from the next 30 frames are counted. At least 29
  // are wanted, which leaves one frame free before the repeated draw sets in.
  rig.world.runtime().log.Clear();
  rig.world.Frames(30);
  const auto& lines = rig.world.runtime().log.Lines();
  EXPECT_GE(std::count(lines.begin(), lines.end(), "Error in deciding boss attack code!"), 29);
  EXPECT_EQ(rig.brain->beamAttackPhase, Beam::Idle);
  EXPECT_FALSE(rig.brain->bossSpark->activeSelf());
  EXPECT_FALSE(rig.brain->attacking) << "the boss stops attacking";
}

// The head's event starts a chosen beam at where the heroine is then.
void StartBeamAt(BossRig& rig, float heroineX) {
  // Sets by hand what a drawn beam would set, so no chance is involved. The heroine is placed
  // before BeamAtackStart because the target is taken there; moving her afterwards does not change
  // it.
  rig.BringBoss(false);
  rig.PutHeroineAt(heroineX);
  rig.brain->beamAttackPhase = Beam::Start;
  rig.brain->attacking = true;
  rig.brain->BeamAtackStart();
  rig.brain->currentBossState = BossBrain::BossState::Battle;
}

TEST(BeamTest, RightBelowTheBossItFiresAtOnce) {
  BossRig rig;
  StartBeamAt(rig, 0);
  EXPECT_EQ(rig.brain->bossHeadAnimator->speed, 0) << "the head freezes, charged";
  rig.world.Frame();
  EXPECT_EQ(rig.brain->beamAttackPhase, Beam::Shoot);
  EXPECT_EQ(rig.BossX(), 0);
  EXPECT_TRUE(rig.brain->beamObject->activeSelf());
}

TEST(BeamTest, SlidesSixTimesToTheTargetFiresAndComesBackATenthAFrame) {
  BossRig rig;
  StartBeamAt(rig, 1.1f);
  rig.PutHeroineAt(-2);  // she moves away: the target stays where she was
  std::vector<float> xs;
  // Stops when the phase leaves Move, with 10 frames as a limit if it never does.
  for (int i = 0; i < 10 && rig.brain->beamAttackPhase == Beam::Move; ++i) {
    rig.world.Frame();
    xs.push_back(rig.BossX());
  }
  // An assertion that ends the test, as the two checks below index up to 6.
  ASSERT_EQ(xs.size(), 7u) << "six slides, then the shot";
  // The slide goes 0.2 a frame: five steps reach only 1.0, short of the target at 1.1, and the
  // sixth passes it at 1.2. The seventh frame fires without moving.
  EXPECT_NEAR(xs[5], 1.2f, 1e-4);
  EXPECT_EQ(xs[6], xs[5]);
  EXPECT_EQ(rig.brain->beamAttackPhase, Beam::Shoot);
  EXPECT_TRUE(rig.brain->beamObject->activeSelf());

  // The beam's own end, however it went, sends the boss back.
  rig.brain->beamObject->GetComponent<BeamObjectScript>()->BeamAttackEnded();
  EXPECT_FALSE(rig.brain->beamObject->activeSelf());
  EXPECT_FALSE(rig.brain->attacking);
  int frames = 0;
  float last = rig.BossX();
  // From 1.2 at 0.1 a frame the way back takes about 12 frames, so 40 is only a guard.
  while (rig.brain->beamAttackPhase == Beam::End && frames < 40) {
    rig.world.Frame();
    ++frames;
    // The frame that ends the phase is left out, since it need not be a full step.
    if (rig.brain->beamAttackPhase == Beam::End) {
      EXPECT_NEAR(last - rig.BossX(), 0.1f, 1e-4);
      last = rig.BossX();
    }
  }
  EXPECT_EQ(rig.brain->beamAttackPhase, Beam::Idle);
  // Summing tenths in floats may miss 0 by a hair and take one step more, so the boss may stop
  // anywhere from 0 down to one step past it.
  EXPECT_LE(rig.BossX(), 1e-4);
  EXPECT_GT(rig.BossX(), -0.1f - 1e-4);
  EXPECT_EQ(rig.brain->bossHeadAnimator->speed, 1);
}

TEST(BeamTest, TouchingTheBeamKillsAndNextEntranceStartsWithoutIt) {
  BossRig rig;
  // Set so that the change to FadingOut at her death can be seen.
  rig.gm->currentBGMState = MyGameManager::BGMState::BossBGM;
  StartBeamAt(rig, 0.5f);
  ASSERT_TRUE(rig.Until([&] { return rig.gm->dead; }, 300));
  EXPECT_TRUE(rig.dance->bossDanceBattleFinished);
  EXPECT_EQ(rig.gm->currentBGMState, MyGameManager::BGMState::FadingOut);
  rig.world.Frame();
  EXPECT_FALSE(rig.brain->gameObject().activeSelf()) << "the death hides the boss";

  // A beam left shown by any end of a fight is hidden by the next set-up.
  rig.brain->beamObject->SetActive(true);
  // Both death flags are cleared so the same rig can go through a second entrance.
  rig.gm->dead = false;
  rig.gm->deadCodeOnce = false;
  rig.BringBoss(false);
  EXPECT_FALSE(rig.brain->beamObject->activeSelf());
  EXPECT_EQ(rig.brain->bossHP, 3);
  EXPECT_EQ(rig.gm->BossHP->value, 3);
  EXPECT_EQ(rig.gm->BossHP->maxValue, 3);
  EXPECT_EQ(rig.BossX(), 0);
}

TEST(GripTest, TheSparkMovesTheHeroineToTheMiddleAndStartsTheBattle) {
  BossRig rig;
  rig.BringBoss(false);
  rig.PutHeroineAt(2);
  const float y = rig.heroine->position().y;
  // Starts above 0 so that the reset by the grip shows in the check below.
  rig.brain->beamAttackInARow = 2;
  rig.brain->bossSpark->SetActive(true);
  rig.brain->bossSpark->GetComponent<BossSpark>()->ReadyForBossDanceBattle();
  EXPECT_EQ(rig.heroine->position().x, 0);
  EXPECT_EQ(rig.heroine->position().y, y);
  EXPECT_TRUE(rig.dance->danceBattleStarted);
  EXPECT_EQ(rig.brain->currentAttack, BossBrain::CurrentAttack::Constraint);
  EXPECT_EQ(rig.brain->constraintAttackInARow, 1);
  EXPECT_EQ(rig.brain->beamAttackInARow, 0);
  EXPECT_FALSE(rig.brain->bossSpark->activeSelf());
}

TEST(GripTest, ThreeEscapesTakeTheHitPointsDownAndOpenTheStory) {
  BossRig rig;
  rig.BringBoss();
  Slider& bar = *rig.gm->BossHP;
  // Each pass sets up a won grip by hand and runs one frame. The hit points go 3, 2, 1, and the
  // third win leaves them at 1 because it takes the path that ends the fight.
  for (int escape = 1; escape <= 3; ++escape) {
    rig.brain->attacking = true;  // nothing else is drawn meanwhile
    rig.brain->constraintAttakPhase = Grip::Constraint;
    rig.brain->constraintAttackWon = true;
    rig.world.Frame();
    if (escape < 3) {
      EXPECT_EQ(rig.brain->bossHP, 3 - escape);
      EXPECT_EQ(bar.value, 3 - escape);
      EXPECT_EQ(rig.brain->constraintAttakPhase, Grip::Idle);
      EXPECT_FALSE(rig.brain->attacking);
    }
  }
  EXPECT_EQ(rig.brain->bossHP, 1) << "the third escape ends the fight, not the bar";
  EXPECT_FALSE(bar.gameObject().activeSelf());
  EXPECT_TRUE(rig.dance->bossDanceBattleFinished);
  EXPECT_FALSE(rig.gm->storyRewardPanel->activeSelf()) << "not yet";
  // The story panel opens one frame after the fight is marked finished, so both sides of this
  // frame are checked.
  rig.world.Frame();
  EXPECT_TRUE(rig.gm->storyRewardPanel->activeSelf());
  EXPECT_TRUE(rig.gm->triggerStoryRewardPanel);
  EXPECT_FALSE(rig.gm->upperBoss->activeSelf());
  EXPECT_FALSE(rig.gm->middleBoss->activeSelf());
  EXPECT_FALSE(rig.gm->lowerBoss->activeSelf());
  EXPECT_EQ(rig.dance->playerAnimator->CurrentStateName(), "Falling Normal");
}

}  // namespace
}  // namespace groove
