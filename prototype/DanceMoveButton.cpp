// Dance-move buttons: each press sets the heroine's "Test" pose; the rolling
// ones stay non-interactable until the pose's animation hands them back.
#include "prototype/DanceMoveButton.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "prototype/NubiControllerMobile.h"
#include "prototype/nubiScript.h"

namespace groove {

// The quoted names are separate from the C++ ones: renaming a member here leaves its registered
// name as it was.
void DanceMoveButton::Describe(Schema<DanceMoveButton>& s) {
  using D = DanceMoveButton;
  s.Field("nubiController", &D::nubiController)
      .Field("nubiScript", &D::nubiScript)
      .Field("animationTrigger", &D::animationTrigger)
      .Private("currentButton", &D::currentButton);
  s.Op("EvaluateTap", &D::EvaluateTap)
      .Op("ChangeAnimation", &D::ChangeAnimation)
      .Op("ChangeAnimation2", &D::ChangeAnimation2)
      .Op("ChanceDanceMove", &D::ChanceDanceMove)
      .Op("ReturnToFalling", &D::ReturnToFalling);
}

void DanceMoveButton::Awake() {
  currentButton = gameObject().GetComponent<Button>();
}

// Does nothing when the controller or its animator is not set.
void DanceMoveButton::SetTest(int value) {
  NubiControllerMobile* controller = nubiController.get();
  if (controller && controller->nubiAnimator) controller->nubiAnimator->SetInteger("Test", value);
}

// Disables the button before handing it to nubiScript as the one to enable again, so a rolling
// button needs nubiScript set. The roll aims one unit to the side, cut at the controller's limits:
// from x 2 with a right limit of 2.5 it aims at 2.5, not 3.
void DanceMoveButton::PoseAndRoll(int direction) {
  if (Button* b = currentButton.get()) b->interactable = false;
  if (nubiScript) nubiScript->buttonToEnable = currentButton;
  SetTest(animationTrigger);
  if (nubiController) nubiController->StartRoll(direction);
}

void DanceMoveButton::ChangeAnimation() {
  PoseAndRoll(1);
}

void DanceMoveButton::ChangeAnimation2() {
  PoseAndRoll(-1);
}

// The button stays interactable, as no roll has to finish first.
void DanceMoveButton::ChanceDanceMove() {
  SetTest(animationTrigger);
}

void DanceMoveButton::ReturnToFalling() {
  SetTest(0);
}

// Destroys the object this component sits on, so nothing here should use it afterwards.
void DanceMoveButton::EvaluateTap() {
  scene().Destroy(&gameObject());
}

GROOVE_COMPONENT(DanceMoveButton)

}  // namespace groove
