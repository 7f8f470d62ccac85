// Loading screen progress.
#include "front/LoadingManager.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace groove {

void LoadingManager::Describe(Schema<LoadingManager>& s) {
  s.Field("loadingBar", &LoadingManager::loadingBar)
      .Field("loadingInfo", &LoadingManager::loadingInfo)
      .Op("LoadGame", &LoadingManager::LoadGame);
}

void LoadingManager::Start() {
  LoadGame(kGameScene);
}

void LoadingManager::LoadGame(int sceneIndex) {
  load_ = runtime().scenes.LoadSceneAsync(sceneIndex);
}

void LoadingManager::Update() {
  if (!load_ || load_->isDone) return;
  // The engine reports up to 0.9 while loading; the bar shows it as 0 to 1.
  const float p = std::clamp(load_->progress / 0.9f, 0.f, 1.f);
  if (loadingBar) loadingBar->value = p;
  if (loadingInfo) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g%%", static_cast<double>(p * 100));
    loadingInfo->text = buf;
  }
}

GROOVE_COMPONENT(LoadingManager)

}  // namespace groove
