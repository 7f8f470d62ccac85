// The boss's warning banner: at the end of its animation it makes way for the entrance.
#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"

namespace groove {

class BossBanner final : public Component {
 public:
  static void Describe(Schema<BossBanner>& s);
  Ref<GameObject> bossBanner;
  Ref<GameObject> bossEntrance;
  void HideBanner();
};

}  // namespace groove
