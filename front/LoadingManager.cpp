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
  StepLoad();  // the display follows from the request's own frame
}

void LoadingManager::Update() {
  StepLoad();
}

float LoadingManager::BarValue(float engineProgress) {
  return std::clamp(engineProgress / 0.9f, 0.f, 1.f);
}

std::string LoadingManager::PercentText(float barValue) {
  // Seven significant digits at most, no trailing zeros: the way a float
  // prints in general form.
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.7g%%", static_cast<double>(barValue * 100.f));
  return buf;
}

void LoadingManager::StepLoad() {
  if (!load_) return;
  // Left alone in the frame the load is done: the new scene takes over with
  // whatever the bar showed last.
  if (load_->isDone || load_->failed) {
    load_.reset();  // a failed load is in the log; this scene stays
    return;
  }
  const float p = BarValue(load_->progress);
  if (Slider* bar = loadingBar.get()) bar->value = p;
  if (Text* label = loadingInfo.get()) label->text = PercentText(p);
}

GROOVE_COMPONENT(LoadingManager)

}  // namespace groove
