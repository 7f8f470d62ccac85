// The build list, synchronous loads and the asynchronous load over frames.
#include "engine/core/SceneManager.h"

#include "engine/core/AsyncOperation.h"
#include "engine/core/LoadError.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/physics/PhysicsWorld.h"

namespace groove {

// Changes scenes either at once or over several frames, picking them by index from a list of
// paths. LoadNow and LoadFileNow load and install in one call and throw on bad data.
// LoadSceneAsync only records a request; Step does the loading and reports progress, and
// EndOfFrame installs the staged scene, with pending_, its index and its frame count carrying the
// state between these calls.
void SceneManager::LoadBuildList(const std::string&) {
  Json doc = runtime_.assets().ReadJsonFile("scenes/build.json");
  if (!doc.contains("scenes") || !doc["scenes"].is_array())
    throw LoadError("scenes/build.json: expected {\"scenes\": [paths]}");
  buildList_.clear();
  for (const Json& s : doc["scenes"]) {
    if (!s.is_string()) throw LoadError("scenes/build.json: every scene is a path");
    buildList_.push_back(s.get<std::string>());
  }
}

void SceneManager::LoadNow(int buildIndex) {
  if (buildIndex < 0 || static_cast<size_t>(buildIndex) >= buildList_.size())
    throw LoadError("no scene with build index " + std::to_string(buildIndex));
  LoadFileNow(buildList_[static_cast<size_t>(buildIndex)], buildIndex);
}

void SceneManager::LoadFileNow(const std::string& path, int buildIndex) {
  // Loading comes first, so when it throws, the current scene and activeIndex_ are untouched.
  std::unique_ptr<Scene> scene = SceneLoader::Load(runtime_, path);
  scene->buildIndex = buildIndex;
  activeIndex_ = buildIndex;
  runtime_.SetScene(std::move(scene));
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
  if (pending_) return pending_;
  pending_ = std::make_shared<AsyncOperation>();
  pendingIndex_ = buildIndex;
  pendingFrames_ = 0;
  if (buildIndex < 0 || static_cast<size_t>(buildIndex) >= buildList_.size()) {
    // The failed operation stays pending until EndOfFrame drops it; until then further requests
    // get it back.
    pending_->failed = true;
    pending_->error = "no scene with build index " + std::to_string(buildIndex);
    runtime_.log.Write("Scene load failed: " + pending_->error);
  }
  return pending_;
}

namespace {
constexpr int kLoadFrames = 3;  // a load shows progress over a few frames, as on a phone
}

void SceneManager::Step() {
  if (!pending_ || pending_->failed) return;
  ++pendingFrames_;
  // The first step builds the whole scene; later ones just advance the count.
  if (pendingFrames_ == 1) {
    try {
      staged_ = SceneLoader::Load(runtime_, buildList_[static_cast<size_t>(pendingIndex_)]);
      staged_->buildIndex = pendingIndex_;
    } catch (const LoadError& e) {
      pending_->failed = true;
      pending_->error = e.what();
      runtime_.log.Write(std::string("Scene load failed: ") + e.what());
      return;
    }
  }
  // Gives 0.3, 0.6 and 0.9 over three steps.
  pending_->progress = 0.9f * std::min(1.f, static_cast<float>(pendingFrames_) / kLoadFrames);
}

void SceneManager::EndOfFrame() {
  if (!pending_) return;
  if (pending_->failed) {
    pending_.reset();  // the current scene stays; the error is in the log
    return;
  }
  if (pendingFrames_ < kLoadFrames || !staged_) return;
  auto op = pending_;
  // Cleared before SetScene, so a request made during the replacement would start a new operation
  // instead of getting this one back.
  pending_.reset();
  activeIndex_ = pendingIndex_;
  runtime_.SetScene(std::move(staged_));
  op->progress = 1;
  op->isDone = true;
}

}  // namespace groove
