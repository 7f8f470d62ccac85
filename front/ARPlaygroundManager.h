// Leaves the camera playground for the game scene on the phone's back key;
// only the first press starts the return.
#pragma once

#include <memory>

#include "engine/core/Component.h"

namespace groove {

struct AsyncOperation;

class ARPlaygroundManager final : public Component {
 public:
  static constexpr int kGameScene = 1;

  static void Describe(Schema<ARPlaygroundManager>& s);

  void Update() override;
  void ManageBackPhoneKey(int sceneIndex);

 private:
  bool once = false;
  std::shared_ptr<AsyncOperation> load_;
};

}  // namespace groove
