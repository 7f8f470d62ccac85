// The animated story picture: each screen's animation reports when it has
// been seen long enough, and only then may a tap move the story on.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace groove {

class InputManager;

class StoryRewardScreen final : public Component {
 public:
  static void Describe(Schema<StoryRewardScreen>& s);

  Ref<InputManager> inputManager;

  void NextAnimationPossible();
};

}  // namespace groove
