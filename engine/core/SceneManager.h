// The build list and scene changes. A load runs over several frames,
// reporting progress from 0 to 0.9, then replaces the current scene at the
// end of a frame. Services outlive scenes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/AsyncOperation.h"

namespace groove {

class Runtime;
class Scene;

class SceneManager {
 public:
  explicit SceneManager(Runtime& runtime) : runtime_(runtime) {}

  // Reads assets/scenes/build.json: {"scenes": ["scenes/a.json", ...]}.
  void LoadBuildList(const std::string& assetRoot);
  void SetBuildList(std::vector<std::string> scenes) { buildList_ = std::move(scenes); }
  const std::vector<std::string>& BuildList() const { return buildList_; }
  int ActiveSceneIndex() const { return activeIndex_; }

  // Loads at once (start-up, tests); throws LoadError for bad data.
  void LoadNow(int buildIndex);
  void LoadFileNow(const std::string& path, int buildIndex = -1);

  // The game's asynchronous load. A second request while one runs is ignored
  // and gets the running operation back.
  std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
  bool Loading() const { return pending_ != nullptr; }

  // Runtime::Frame calls these: one step of loading work, then replacement.
  void Step();
  void EndOfFrame();

 private:
  Runtime& runtime_;
  std::vector<std::string> buildList_;
  int activeIndex_ = -1;
  std::shared_ptr<AsyncOperation> pending_;
  int pendingIndex_ = -1;
  int pendingFrames_ = 0;
  std::unique_ptr<Scene> staged_;
};

}  // namespace groove
