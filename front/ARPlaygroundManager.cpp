// Back key in the camera playground.
#include "front/ARPlaygroundManager.h"

#include "engine/Input.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"

namespace groove {

void ARPlaygroundManager::Describe(Schema<ARPlaygroundManager>& s) {
  s.Private("once", &ARPlaygroundManager::once)
      .Op("ManageBackPhoneKey", &ARPlaygroundManager::ManageBackPhoneKey);
}

void ARPlaygroundManager::Update() {
  ManageBackPhoneKey(kGameScene);
}

void ARPlaygroundManager::ManageBackPhoneKey(int sceneIndex) {
  if (!input().backKeyDown() || once) return;
  once = true;
  load_ = runtime().scenes.LoadSceneAsync(sceneIndex);
}

GROOVE_COMPONENT(ARPlaygroundManager)

}  // namespace groove
