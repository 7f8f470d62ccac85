// The boss's attack logic: it draws the next attack, slides its upper part to
// where the heroine was and fires the beam, or grips her with its spark into
// a boss dance battle, and after the third escape hands the run over to the
// story episode. It sits on the upper part, so it is set up afresh at each
// entrance and stops when the parts are hidden.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace groove {

class Animator;
class DanceMovesManager;
class InputManager;
class MyGameManager;

class BossBrain final : public Component {
 public:
  enum class BeamAttackPhase : std::int32_t { Idle = 0, Start = 1, Move = 2, Shoot = 3, End = 4 };
  enum class UpperBossDirection : std::int32_t { None = 0, Right = 1, Left = 2 };
  enum class ConstraintAttakPhase : std::int32_t {
    Idle = 0,
    Start = 1,
    Move = 2,
    Constraint = 3,
    End = 4,
  };
  enum class CurrentAttack : std::int32_t { Idle = 0, Beam = 1, Constraint = 2 };
  enum class BossState : std::int32_t { Intro = 0, Battle = 1, Ended = 2 };

  // Where the set-up puts the two parts that move, in world units.
  static constexpr Vec3 kUpperHome{0, 0, 0};
  static constexpr Vec3 kLowerHome{0, -4.78f, 0};
  static constexpr float kSlide = 0.2f;      // per frame towards the target
  static constexpr float kSlideBack = 0.1f;  // per frame back to the centre
  static constexpr int kHitPoints = 3;

  static void Describe(Schema<BossBrain>& s);

  Ref<GameObject> nubi;
  Ref<GameObject> boss;
  Ref<GameObject> lowerBoss;
  Ref<GameObject> beamObject;
  Ref<GameObject> bossSpark;
  float beamAttackChance = 0;

 private:
  float random = 0;
  bool once = false;

 public:
  bool startDanceModeOnce = false;

 private:
  bool resetBossBodyPosition = false;

 public:
  bool constraintAttackWon = false;
  bool attacking = false;
  int timesFreeFromConstraint = 0;
  int bossHP = kHitPoints;

 private:
  Vec3 nubiPositionAtAttackMoment;

 public:
  Ref<Animator> bossHeadAnimator;
  Ref<Animator> bossBodyAnimator;
  Ref<Animator> zeph;
  BeamAttackPhase beamAttackPhase = BeamAttackPhase::Idle;

 private:
  UpperBossDirection upperBossDirection = UpperBossDirection::None;

 public:
  ConstraintAttakPhase constraintAttakPhase = ConstraintAttakPhase::Idle;
  CurrentAttack currentAttack = CurrentAttack::Idle;
  BossState currentBossState = BossState::Intro;
  Ref<MyGameManager> gameManager;
  Ref<DanceMovesManager> danceMovesManager;
  Ref<InputManager> inputManager;
  int beamAttackInARow = 0;
  int constraintAttackInARow = 0;

  void OnEnable() override;
  void Update() override;
  void Validate() override;

  void BeamAtackStart();
  void EnableBossBattleToStart();

 private:
  void AttackManager();
  void BeamAttack();
  void ConstraintAttack();
  void Fire();
  void ShowHitPoints();
};

}  // namespace groove
