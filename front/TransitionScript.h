// Hides a transition overlay when its animation ends: the overlay's clip
// calls TurnOff from an event at its last frame.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace groove {

class TransitionScript final : public Component {
 public:
  static void Describe(Schema<TransitionScript>& s);

  Ref<GameObject> transition;

  void TurnOff();
};

}  // namespace groove
