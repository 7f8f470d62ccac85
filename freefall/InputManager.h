// Turns the first finger into the heroine's sideways movement and gesture
// words. For now only what the run flow touches: the heroine it moves.
#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"

namespace groove {

class MyGameManager;

class InputManager : public Component {
 public:
  static void Describe(Schema<InputManager>& s);

  Ref<GameObject> nubi;  // the heroine
  Ref<MyGameManager> gameManager;
};

}  // namespace groove
