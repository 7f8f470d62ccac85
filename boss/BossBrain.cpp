// The boss's attack cycle: a draw between beam and constraint, the beam's
// slide, shot and way back, and the constraint's boss dance battles.
#include "boss/BossBrain.h"

#include <string>

#include "dance/DanceMovesManager.h"
#include "dance/DanceMovesPanel.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Registry.h"
#include "engine/ui/Slider.h"
#include "freefall/InputManager.h"
#include "run/MyGameManager.h"

namespace groove {

namespace {

// Written into the dance-mode words and the vertical word when the grip
// begins; it matches no gesture, so no old swipe counts in the battle.
constexpr const char* kNoWord = "None";

void SetActive(const Ref<GameObject>& o, bool on) {
  if (o) o->SetActive(on);
}

void Play(const Ref<Animator>& a, const std::string& state) {
  if (a) a->Play(state);
}

// Goes through the whole position so that y and z keep their values while the boss slides.
void SetX(GameObject& o, float x) {
  Vec3 p = o.position();
  p.x = x;
  o.SetPosition(p);
}

}  // namespace

void BossBrain::Describe(Schema<BossBrain>& s) {
  using B = BossBrain;
  s.Field("nubi", &B::nubi)
      .Field("boss", &B::boss)
      .Field("lowerBoss", &B::lowerBoss)
      .Field("beamObject", &B::beamObject)
      .Field("bossSpark", &B::bossSpark)
      .Field("beamAttackChance", &B::beamAttackChance)
      .Private("random", &B::random)
      .Private("once", &B::once)
      .Private("startDanceModeOnce", &B::startDanceModeOnce)
      .Private("resetBossBodyPosition", &B::resetBossBodyPosition)
      .Private("constraintAttackWon", &B::constraintAttackWon)
      .Private("attacking", &B::attacking)
      .Private("timesFreeFromConstraint", &B::timesFreeFromConstraint)
      .Private("bossHP", &B::bossHP)
      .Private("nubiPositionAtAttackMoment", &B::nubiPositionAtAttackMoment)
      .Field("bossHeadAnimator", &B::bossHeadAnimator)
      .Field("bossBodyAnimator", &B::bossBodyAnimator)
      .Field("zeph", &B::zeph)
      .Private("beamAttackPhase", &B::beamAttackPhase)
      .Private("upperBossDirection", &B::upperBossDirection)
      .Private("constraintAttakPhase", &B::constraintAttakPhase)
      .Private("currentAttack", &B::currentAttack)
      .Private("currentBossState", &B::currentBossState)
      .Field("gameManager", &B::gameManager)
      .Field("danceMovesManager", &B::danceMovesManager)
      .Field("inputManager", &B::inputManager)
      .Private("beamAttackInARow", &B::beamAttackInARow)
      .Private("constraintAttackInARow", &B::constraintAttackInARow);
  s.Op("BeamAtackStart", &B::BeamAtackStart)
      .Op("EnableBossBattleToStart", &B::EnableBossBattleToStart);
}

// Both ends are allowed. Even a chance of 1 does not shut out the constraint, because
// AttackManager limits the beams in a row.
void BossBrain::Validate() {
  if (beamAttackChance < 0 || beamAttackChance > 1)
    throw LoadError("beamAttackChance: needs a chance from 0 to 1, has " +
                    std::to_string(beamAttackChance));
}

// ---- set-up, at every entrance ----

void BossBrain::OnEnable() {
  // Intro keeps Update idle until EnableBossBattleToStart, so the resets below are done before any
  // attack can be drawn.
  currentBossState = BossState::Intro;
  if (boss) boss->SetPosition(kUpperHome);
  if (lowerBoss) lowerBoss->SetPosition(kLowerHome);
  // BeamAtackStart sets this speed to 0; a fight that stopped before the beam's End phase would
  // otherwise leave the head frozen at the next entrance.
  if (bossHeadAnimator) bossHeadAnimator->speed = 1;
  attacking = false;
  beamAttackInARow = 0;
  constraintAttackInARow = 0;
  timesFreeFromConstraint = 0;
  bossHP = kHitPoints;
  beamAttackPhase = BeamAttackPhase::Idle;
  upperBossDirection = UpperBossDirection::None;
  constraintAttakPhase = ConstraintAttakPhase::Idle;
  currentAttack = CurrentAttack::Idle;
  // A death by the beam leaves it shown; at the next entrance it would be
  // deadly at once and its end event would arrive out of turn.
  SetActive(beamObject, false);
  if (gameManager && gameManager->BossHP) {
    gameManager->BossHP->maxValue = kHitPoints;
    ShowHitPoints();
  }
}

// The draw comes first, so a grip it accepts is handled by ConstraintAttack in the same frame. An
// attack that ends in ConstraintAttack leaves the next draw to the following frame.
void BossBrain::Update() {
  if (currentBossState != BossState::Battle) return;
  AttackManager();
  BeamAttack();
  ConstraintAttack();
}

// ---- the draw ----

void BossBrain::AttackManager() {
  // While an attack runs, the old choice is dropped and once is rearmed, so the first frame after
  // attacking turns false makes a fresh draw.
  if (attacking) {
    currentAttack = CurrentAttack::Idle;
    once = false;
    return;
  }
  // One draw stands until its attack starts. A beam may have to wait for the last slide back, and
  // a constraint waits for the spark to report its grip; drawing on each of those frames would
  // change the choice.
  if (!once) {
    // The qualifier is needed because the member random, which stores the draw, hides the
    // inherited function.
    random = Component::random().value();
    once = true;
    // The count may be 0, 1 or 2 here, so three beams can follow each other. At 3 the test fails
    // whatever the draw, and since each beam zeroed constraintAttackInARow, the spark is next.
    if (random < beamAttackChance && beamAttackInARow <= 2) {
      currentAttack = CurrentAttack::Beam;
      ++beamAttackInARow;
      constraintAttackInARow = 0;
    } else if (constraintAttackInARow <= 0) {
      // The spark's own animation reports the grip (currentAttack = Constraint).
      SetActive(bossSpark, true);
      Play(zeph, "FadeOut");
    } else {
      // Never two constraint attacks in a row: draw again next frame.
      once = false;
      log().Write("Error in deciding boss attack code!");
    }
  }
  // Raising attacking here, not at the draw, keeps currentAttack alive until the phase is free to
  // begin.
  if (currentAttack == CurrentAttack::Constraint &&
      (constraintAttakPhase == ConstraintAttakPhase::Idle ||
       constraintAttakPhase == ConstraintAttakPhase::End)) {
    resetBossBodyPosition = false;
    constraintAttakPhase = ConstraintAttakPhase::Constraint;
    attacking = true;
  } else if (currentAttack == CurrentAttack::Beam && beamAttackPhase == BeamAttackPhase::Idle) {
    attacking = true;
    beamAttackPhase = BeamAttackPhase::Start;
  }
}

// ---- the beam ----

void BossBrain::BeamAtackStart() {
  // Start is left only through this call, so a second event during the slide or the shot cannot
  // aim again. The position is taken once: the boss slides to where nubi was, not after her.
  if (beamAttackPhase != BeamAttackPhase::Start) return;
  if (bossHeadAnimator) bossHeadAnimator->speed = 0;  // the head freezes, charged
  if (nubi) nubiPositionAtAttackMoment = nubi->position();
  beamAttackPhase = BeamAttackPhase::Move;
}

// The phase stays at Shoot until BeamObjectScript::BeamAttackEnded sets End.
void BossBrain::Fire() {
  SetActive(beamObject, true);
  beamAttackPhase = BeamAttackPhase::Shoot;
}

void BossBrain::BeamAttack() {
  if (!boss) return;
  GameObject& upper = *boss;
  const float x = upper.position().x;
  const float target = nubiPositionAtAttackMoment.x;
  switch (beamAttackPhase) {
    case BeamAttackPhase::Move:
      // A fixed slide per frame, which may pass the target by less than one.
      if (upperBossDirection == UpperBossDirection::None) {
        // The side is chosen once and kept for the way back. If x already equals the target it
        // stays None, and End then goes straight to Idle.
        if (x > target) {
          upperBossDirection = UpperBossDirection::Left;
        } else if (x < target) {
          upperBossDirection = UpperBossDirection::Right;
        } else {
          Fire();
          break;
        }
      }
      // For example, with a slide of 0.3 from 0 to a target of 1, four frames reach 1.2 and the
      // fifth fires.
      if (upperBossDirection == UpperBossDirection::Right) {
        if (x < target)
          SetX(upper, x + kSlide);
        else
          Fire();
      } else {
        if (x > target)
          SetX(upper, x - kSlide);
        else
          Fire();
      }
      break;
    case BeamAttackPhase::End:
      if (bossHeadAnimator) {
        bossHeadAnimator->speed = 1;
        bossHeadAnimator->Play("Idle");
      }
      // The way back heads for x = 0 and stops once it is reached or passed, without snapping to
      // it. For example, from -1 with steps of 0.4 it goes to -0.6, -0.2 and 0.2, and the next
      // frame turns Idle.
      if (upperBossDirection == UpperBossDirection::Left && x < 0) {
        SetX(upper, x + kSlideBack);
      } else if (upperBossDirection == UpperBossDirection::Right && x > 0) {
        SetX(upper, x - kSlideBack);
      } else {
        beamAttackPhase = BeamAttackPhase::Idle;
        // A side left over would mislead the next slide: with Right kept and a target to the left,
        // x < target fails and the beam fires without moving.
        upperBossDirection = UpperBossDirection::None;
      }
      break;
    case BeamAttackPhase::Idle:
    case BeamAttackPhase::Start:
    case BeamAttackPhase::Shoot:  // the beam's own animation ends it
      break;
  }
}

// ---- the constraint ----

void BossBrain::ConstraintAttack() {
  if (constraintAttakPhase == ConstraintAttakPhase::Constraint) {
    // Once per grip only; clearing the words on every frame would wipe out the swipes that answer
    // the battle.
    if (!startDanceModeOnce) {
      startDanceModeOnce = true;
      if (inputManager) {
        inputManager->danceModeGestureH = kNoWord;
        inputManager->danceModeGestureV = kNoWord;
        inputManager->currentGestureV = kNoWord;
      }
      if (danceMovesManager) SetActive(danceMovesManager->DanceMovesGesturesPanel, true);
    }
    // Until the battle is won the grip holds, and attacking stays true so that nothing new is
    // drawn.
    if (!constraintAttackWon) return;
    // The first two wins take the count from 0 to 1 and from 1 to 2, each costing one hit point.
    // The third finds 2 and falls through to the ending without another loss.
    if (timesFreeFromConstraint <= 1) {
      ++timesFreeFromConstraint;
      --bossHP;
      ShowHitPoints();
      constraintAttakPhase = ConstraintAttakPhase::Idle;
      startDanceModeOnce = false;
      resetBossBodyPosition = true;
      // Left true, this would win the next grip on its first frame.
      constraintAttackWon = false;
      attacking = false;
      return;
    }
    // The third escape beats the boss.
    if (danceMovesManager) danceMovesManager->bossDanceBattleFinished = true;
    if (gameManager) {
      gameManager->currentBGMState = MyGameManager::BGMState::FadingOut;
      if (gameManager->BossHP) gameManager->BossHP->gameObject().SetActive(false);
      for (const Ref<GameObject>& o : gameManager->ObjectsToShow) SetActive(o, true);
    }
    // The End branch runs on the next frame. Until then attacking is still true, which keeps
    // AttackManager from drawing once more.
    constraintAttakPhase = ConstraintAttakPhase::End;
  } else if (constraintAttakPhase == ConstraintAttakPhase::End) {
    // Runs once: hiding the parts below stops this component.
    if (gameManager) {
      MyGameManager& gm = *gameManager;
      SetActive(gm.storyRewardPanel, true);
      gm.storyRewardPhase = MyGameManager::StoryRewardPhase::GettingInfo;
      gm.triggerStoryRewardPanel = true;
      SetActive(gm.upperBoss, false);
      SetActive(gm.middleBoss, false);
      SetActive(gm.lowerBoss, false);
    }
    if (danceMovesManager) {
      // A missing panel counts as no fox, so the normal fall plays.
      const bool fox =
          danceMovesManager->danceMovesPanel &&
          danceMovesManager->danceMovesPanel->danceMoveIDSlot1 == DanceMovesManager::kFoxMove;
      Play(danceMovesManager->playerAnimator, fox ? "Falling Normal Fox" : "Falling Normal");
    }
    // OnEnable does not reset the first two flags, so they must be cleared here for a later
    // entrance to begin with an unwon grip.
    startDanceModeOnce = false;
    constraintAttackWon = false;
    attacking = false;
  }
}

// Opens the gate in Update, so the first draw comes with the next Update that runs, after both
// animators have been put in their idle states.
void BossBrain::EnableBossBattleToStart() {
  Play(bossHeadAnimator, "Idle");
  Play(bossBodyAnimator, "TemporalLowerBossIdleAnimation");
  currentBossState = BossState::Battle;
}

void BossBrain::ShowHitPoints() {
  if (gameManager && gameManager->BossHP) gameManager->BossHP->SetValue(static_cast<float>(bossHP));
}

GROOVE_COMPONENT(BossBrain)

}  // namespace groove
