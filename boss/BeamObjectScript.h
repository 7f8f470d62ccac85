// The boss's beam: the end of its animation ends the beam attack, whether or not it touched the heroine.
#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"

namespace groove {

class BossBrain;

class BeamObjectScript final : public Component {
 public:
  static void Describe(Schema<BeamObjectScript>& s);
  Ref<BossBrain> bossBrain;
  void BeamAttackEnded();
};

}  // namespace groove
