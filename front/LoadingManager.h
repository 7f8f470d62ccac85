// The loading screen: loads the game scene as soon as it starts, showing the
// progress on a bar and as a percentage.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"

namespace groove {

class Slider;
class Text;
struct AsyncOperation;

class LoadingManager final : public Component {
 public:
  static void Describe(Schema<LoadingManager>& s);

  static constexpr int kGameScene = 1;

  Ref<Slider> loadingBar;
  Ref<Text> loadingInfo;

  void Start() override;
  void Update() override;
  void LoadGame(int sceneIndex);

  // The engine's progress (0 to 0.9 while loading) as the bar shows it, 0 to 1.
  static float BarValue(float engineProgress);
  // The bar's value as the label shows it: "50%", "33.33334%", "100%".
  static std::string PercentText(float barValue);

 private:
  void StepLoad();
  std::shared_ptr<AsyncOperation> load_;
};

}  // namespace groove
