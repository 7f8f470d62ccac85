// Test harness: a runtime with an empty (or loaded) scene, stepped in fixed
// 1/60 s frames, with touches, the back key and queued random draws.
#pragma once

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace groove::test {

class TestWorld {
 public:
  TestWorld();
  // scenePath: relative to the asset root or absolute; assetRoot: the
  // runtime's asset root when not the game's assets.
  explicit TestWorld(const std::string& scenePath, const std::string& assetRoot = "");
  ~TestWorld();

  Runtime& runtime() { return *runtime_; }
  Scene& scene() { return *runtime_->scene(); }
  GameObject* Create(const std::string& name, GameObject* parent = nullptr) {
    return scene().CreateObject(name, parent);
  }
  void Frame(double dt = 1.0 / 60.0) { runtime_->Frame(dt); }
  void Frames(int n, double dt = 1.0 / 60.0) {
    for (int i = 0; i < n; ++i) Frame(dt);
  }
  // One frame with the first finger in the given phase at (x, y).
  void TouchFrame(TouchPhase phase, float x, float y);
  void BackFrame();
  std::string dataDir;

 private:
  std::unique_ptr<Runtime> runtime_;
};

}  // namespace groove::test
