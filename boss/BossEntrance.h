// The boss's entrance: at the end of its animation the three real parts take its place, which sets
// the boss up.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace groove {

class BossEntrance final : public Component {
 public:
  static void Describe(Schema<BossEntrance>& s);
  Ref<GameObject> bossEntrance;
  Ref<GameObject> upperBoss;
  Ref<GameObject> middleBoss;
  Ref<GameObject> lowerBoss;
  void BossIntroFinished();
};

}  // namespace groove
