// Pose ends and pose chains, called by the heroine's animation clips.
#include "prototype/nubiScript.h"

#include "engine/anim/Animator.h"
#include "engine/ui/Button.h"
#include "prototype/NubiControllerMobile.h"

namespace groove {

void nubiScript::Describe(Schema<nubiScript>& s) {
  s.Field("nubiController", &nubiScript::nubiController)
      .Private("buttonToEnable", &nubiScript::buttonToEnable);
  s.Op("ReturnToFallingAnimation", &nubiScript::ReturnToFallingAnimation)
      .Op("SetDanceMove2", &nubiScript::SetDanceMove2);
}

void nubiScript::ReturnToFallingAnimation() {
  if (NubiControllerMobile* controller = nubiController.get()) {
    if (Animator* a = controller->nubiAnimator.get()) {
      a->Play("Falling");
      a->SetInteger("Test", 0);
    }
  }
  // Nothing to hand back when no rolling button was pressed yet, or when
  // the one that was has been removed since.
  if (Button* b = buttonToEnable.get()) b->interactable = true;
}

void nubiScript::SetDanceMove2(int /*parameter*/) {
  NubiControllerMobile* controller = nubiController.get();
  if (controller && controller->nubiAnimator)
    controller->nubiAnimator->SetInteger("Test", kChainedPose);
}

GROOVE_COMPONENT(nubiScript)

}  // namespace groove
