// Enemy launch and clean-up.
#include "freefall/EnemyBehaivior.h"

#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/physics/Rigidbody2D.h"
#include "run/MyGameManager.h"

namespace groove {

void EnemyBehaivior::Describe(Schema<EnemyBehaivior>& s) {
  s.Field("rb", &EnemyBehaivior::rb)
      .Required()
      .Private("speed", &EnemyBehaivior::speed)
      .Private("gameManager", &EnemyBehaivior::gameManager)
      .Field("enemyAnimator", &EnemyBehaivior::enemyAnimator)
      .Required();
  s.Op("BackToIdle", &EnemyBehaivior::BackToIdle);
}

// Found before Start, which copies the run's speed from it.
void EnemyBehaivior::Awake() {
  gameManager = scene().FindObjectOfType<MyGameManager>();
}

void EnemyBehaivior::Start() {
  // The speed is fixed now: later speed-ups only affect later enemies.
  if (gameManager) speed = gameManager->currentSpeedDifficulty;
  // Velocity is set once, straight up. Without a manager, speed keeps the value it already had.
  if (rb) rb->velocity = {0, speed};
}

void EnemyBehaivior::OnBecameInvisible() {
  scene().Destroy(&gameObject());
}

// Registered by name in Describe, so the string there and any animation event using it must stay
// the same.
void EnemyBehaivior::BackToIdle() {
  if (enemyAnimator) enemyAnimator->Play("Idle");
}

GROOVE_COMPONENT(EnemyBehaivior)

}  // namespace groove
