// Back key in the camera playground.
#include "front/ARPlaygroundManager.h"

#include "engine/core/AsyncOperation.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Input.h"

namespace groove {

// Polls the back key every frame and, on the first press, requests an asynchronous load of the
// game scene.
void ARPlaygroundManager::Describe(Schema<ARPlaygroundManager>& s) {
  s.Private("once", &ARPlaygroundManager::once)
      .Op("ManageBackPhoneKey", &ARPlaygroundManager::ManageBackPhoneKey);
}

void ARPlaygroundManager::Update() {
  ManageBackPhoneKey(kGameScene);
}

void ARPlaygroundManager::ManageBackPhoneKey(int sceneIndex) {
  if (!input().backKeyDown() || once) return;
  // Latched before the request and not cleared in this class, so another press while the load runs
  // cannot start a second one.
  once = true;
  load_ = runtime().scenes.LoadSceneAsync(sceneIndex);
}

GROOVE_COMPONENT(ARPlaygroundManager)

}  // namespace groove
