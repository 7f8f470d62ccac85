// The layer follows the run's fall speed.
#include "freefall/ScrollingObject.h"

#include "engine/physics/PhysicsWorld.h"
#include "run/MyGameManager.h"

namespace groove {

void ScrollingObject::Describe(Schema<ScrollingObject>& s) {
  DescribeLayer(s);
}

float ScrollingObject::Speed(const MyGameManager& gm) const {
  return gm.currentSpeedDifficulty;
}

GROOVE_COMPONENT(ScrollingObject)

}  // namespace groove
