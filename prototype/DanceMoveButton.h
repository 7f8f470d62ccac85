// One dance-move button of the rhythm prototype: a pose, with or without a
// roll to one side, and the tap that removes a button.
#pragma once

#include "engine/core/Component.h"

namespace groove {

class Button;
class NubiControllerMobile;
class nubiScript;

class DanceMoveButton final : public Component {
 public:
  static void Describe(Schema<DanceMoveButton>& s);

  Ref<NubiControllerMobile> nubiController;
  Ref<groove::nubiScript> nubiScript;
  int animationTrigger = 0;   // the "Test" value of this button's pose
  Ref<Button> currentButton;  // its own button, found when the object is created

  void Awake() override;

  void EvaluateTap();
  void ChangeAnimation();   // pose and roll to the right
  void ChangeAnimation2();  // pose and roll to the left
  void ChanceDanceMove();   // pose only
  void ReturnToFalling();

 private:
  void PoseAndRoll(int direction);
  void SetTest(int value);
};

}  // namespace groove
