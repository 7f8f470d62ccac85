// The boss's attack logic. For now only the flags the run flow clears when
// the heroine dies during the boss phase.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace groove {

class BossBrain : public Component {
 public:
  static void Describe(Schema<BossBrain>& s);

  bool attacking = false;
  bool startDanceModeOnce = false;
  Ref<GameObject> beamObject;  // the beam; a hit on the heroine switches it off
};

}  // namespace groove
