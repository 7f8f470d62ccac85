// An episode button of the re-watch panel: plays that story episode again.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace groove {

class MyGameManager;

class RememberThisStoryPiece final : public Component {
 public:
  static void Describe(Schema<RememberThisStoryPiece>& s);

  int animationIndex = 0;  // the episode, 0 to 3
  Ref<MyGameManager> gameManager;

  void Validate() override;

  void SetAnimationToReWatch();
};

}  // namespace groove
