// The animation events of the prototype heroine's animator: the end of a
// pose, and the chained second pose.
#pragma once

#include "engine/core/Component.h"

namespace groove {

class Button;
class NubiControllerMobile;

class nubiScript final : public Component {
 public:
  static void Describe(Schema<nubiScript>& s);

  Ref<NubiControllerMobile> nubiController;
  // The rolling button whose pose is playing. A handle: it is empty before
  // any such button was pressed and reads empty once that button is gone.
  Ref<Button> buttonToEnable;

  void ReturnToFallingAnimation();
  void SetDanceMove2(int parameter);

  static constexpr int kChainedPose = 5;
};

}  // namespace groove
