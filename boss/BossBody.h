// The boss's lower body: an event of its animation would hold it still when a constraint attack
// begins; the attack cycle never asks for that, so it stays a guarded no-op.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace groove {

class BossBrain;

class BossBody final : public Component {
 public:
  static void Describe(Schema<BossBody>& s);
  Ref<BossBrain> bossBrain;
  void ConstraintAttackStart();
};

}  // namespace groove
