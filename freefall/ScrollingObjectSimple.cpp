// Fixed-speed layer.
#include "freefall/ScrollingObjectSimple.h"

#include "engine/physics/Rigidbody2D.h"

namespace groove {

// Gives the rigid body its upward velocity once, in Start; a later change to speed is not picked
// up here.
void ScrollingObjectSimple::Describe(Schema<ScrollingObjectSimple>& s) {
  s.Field("rb", &ScrollingObjectSimple::rb).Field("speed", &ScrollingObjectSimple::speed);
}

void ScrollingObjectSimple::Start() {
  if (rb) rb->velocity = {0, speed};
}

GROOVE_COMPONENT(ScrollingObjectSimple)

}  // namespace groove
