// Mode switching from the game scene.
#include "front/GameModesManager.h"

#include "engine/core/AsyncOperation.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace groove {

// Exposes one operation that requests an asynchronous load of whichever scene index the caller
// passes in; the handle is stored but not polled here.
void GameModesManager::Describe(Schema<GameModesManager>& s) {
  s.Op("GoToARPlayground", &GameModesManager::GoToARPlayground);
}

void GameModesManager::GoToARPlayground(int sceneIndex) {
  load_ = runtime().scenes.LoadSceneAsync(sceneIndex);
}

GROOVE_COMPONENT(GameModesManager)

}  // namespace groove
