// The boss's warning banner: at the end of its animation it makes way for the entrance.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace groove {

class BossBanner final : public Component {
 public:
  static void Describe(Schema<BossBanner>& s);
  Ref<GameObject> bossBanner;
  Ref<GameObject> bossEntrance;
  void HideBanner();
};

}  // namespace groove
