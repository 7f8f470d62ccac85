// The boss's beam: the end of its animation ends the beam attack, whether or not it touched the
// heroine.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace groove {

class BossBrain;

class BeamObjectScript final : public Component {
 public:
  static void Describe(Schema<BeamObjectScript>& s);
  Ref<BossBrain> bossBrain;
  void BeamAttackEnded();
};

}  // namespace groove
