// The boss's upper part: the end of its intro animation starts the attack cycle.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace groove {

class BossBrain;

class UpperBoss final : public Component {
 public:
  static void Describe(Schema<UpperBoss>& s);
  Ref<BossBrain> bossBrain;
  void EnableBossBattleToStart();
};

}  // namespace groove
