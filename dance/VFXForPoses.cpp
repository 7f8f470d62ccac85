// The pose effect's end event.
#include "dance/VFXForPoses.h"

#include "engine/core/Scene.h"

namespace groove {

void VFXForPoses::Describe(Schema<VFXForPoses>& s) {
  s.Op("DestoryWhenAnimationFinish", &VFXForPoses::DestoryWhenAnimationFinish);
}

void VFXForPoses::DestoryWhenAnimationFinish() {
  scene().Destroy(&gameObject());
}

GROOVE_COMPONENT(VFXForPoses)

}  // namespace groove
