// Mode switching from the game scene.
#include "front/GameModesManager.h"

#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"

namespace groove {

void GameModesManager::Describe(Schema<GameModesManager>& s) {
  s.Op("GoToARPlayground", &GameModesManager::GoToARPlayground);
}

void GameModesManager::GoToARPlayground(int sceneIndex) {
  load_ = runtime().scenes.LoadSceneAsync(sceneIndex);
}

GROOVE_COMPONENT(GameModesManager)

}  // namespace groove
