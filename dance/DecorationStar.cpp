// The star's end event.
#include "dance/DecorationStar.h"

#include "engine/core/Scene.h"

namespace groove {

// Registers the clip's end event by name, and the method bound to it destroys the star's whole
// object.
void DecorationStar::Describe(Schema<DecorationStar>& s) {
  s.Op("DestroyWhenAnimationFinish", &DecorationStar::DestroyWhenAnimationFinish);
}

void DecorationStar::DestroyWhenAnimationFinish() {
  scene().Destroy(&gameObject());
}

GROOVE_COMPONENT(DecorationStar)

}  // namespace groove
