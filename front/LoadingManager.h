// The loading screen: loads the game scene as soon as it starts, showing the
// progress on a bar and as a percentage.
#pragma once

#include <memory>

#include "engine/core/Component.h"

namespace groove {

class Slider;
class Text;
struct AsyncOperation;

class LoadingManager : public Component {
 public:
  static void Describe(Schema<LoadingManager>& s);

  static constexpr int kGameScene = 1;

  Ref<Slider> loadingBar;
  Ref<Text> loadingInfo;

  void Start() override;
  void Update() override;
  void LoadGame(int sceneIndex);

 private:
  std::shared_ptr<AsyncOperation> load_;
};

}  // namespace groove
