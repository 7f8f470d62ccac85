// The lower body's constraint event.
#include "boss/BossBody.h"

#include "boss/BossBrain.h"
#include "engine/anim/Animator.h"

namespace groove {

void BossBody::Describe(Schema<BossBody>& s) {
  s.Field("bossBrain", &BossBody::bossBrain)
      .Required()
      .Op("ConstraintAttackStart", &BossBody::ConstraintAttackStart);
}

// Acts only in phase Start and leaves it at once, so a repeated event changes nothing. Speed 0
// holds the lower body in its current pose, and nothing here sets it running again.
void BossBody::ConstraintAttackStart() {
  if (!bossBrain || bossBrain->constraintAttakPhase != BossBrain::ConstraintAttakPhase::Start)
    return;
  bossBrain->constraintAttakPhase = BossBrain::ConstraintAttakPhase::Move;
  if (bossBrain->bossBodyAnimator) bossBrain->bossBodyAnimator->speed = 0;
}

GROOVE_COMPONENT(BossBody)

}  // namespace groove
