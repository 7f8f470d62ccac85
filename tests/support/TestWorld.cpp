// Test harness implementation.
#include "support/TestWorld.h"

#include <filesystem>
#include <random>

#include "engine/core/SceneLoader.h"

namespace groove::test {

namespace {
std::string FreshDataDir() {
  static std::random_device rd;
  // Two random numbers in the name keep test worlds that run side by side in separate folders.
  auto dir = std::filesystem::temp_directory_path() /
             ("groove-test-" + std::to_string(rd()) + std::to_string(rd()));
  std::filesystem::create_directories(dir);
  return dir.string();
}
}  // namespace

// dataDir is declared before runtime_, so the folder exists before the runtime is built and given
// it as root.
TestWorld::TestWorld() : dataDir(FreshDataDir()), runtime_(std::make_unique<Runtime>()) {
  runtime_->files.SetRoot(dataDir);
  runtime_->SetScene(std::make_unique<Scene>(*runtime_, "test"));
}

TestWorld::TestWorld(const std::string& scenePath, const std::string& assetRoot)
    : dataDir(FreshDataDir()), runtime_(std::make_unique<Runtime>()) {
  runtime_->files.SetRoot(dataDir);
  // Both roots are set before the load, since scenePath may be relative to the asset root. An
  // empty assetRoot keeps the runtime's own.
  if (!assetRoot.empty()) runtime_->assets().SetRoot(assetRoot);
  runtime_->scenes.LoadFileNow(scenePath);
}

TestWorld::~TestWorld() {
  // The runtime goes first, while its folder still exists. The error_code overload then keeps a
  // failed removal from throwing out of the destructor.
  runtime_.reset();
  std::error_code ec;
  std::filesystem::remove_all(dataDir, ec);
}

void TestWorld::TouchFrame(TouchPhase phase, float x, float y) {
  Touch t;
  t.phase = phase;
  t.position = {x, y};
  runtime_->input.SetFrame({t}, false);
  Frame();
  // Cleared after the one frame so that a later plain Frame does not see this touch again.
  runtime_->input.Clear();
}

void TestWorld::BackFrame() {
  runtime_->input.SetFrame({}, true);
  Frame();
  runtime_->input.Clear();
}

}  // namespace groove::test
