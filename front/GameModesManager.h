// The game scene's switch to the camera playground: loads it, with no
// progress shown, when the camera-mode button is pressed.
#pragma once

#include <memory>

#include "engine/core/Component.h"

namespace groove {

struct AsyncOperation;

class GameModesManager final : public Component {
 public:
  static void Describe(Schema<GameModesManager>& s);

  void GoToARPlayground(int sceneIndex);

 private:
  std::shared_ptr<AsyncOperation> load_;  // ends with this scene
};

}  // namespace groove
