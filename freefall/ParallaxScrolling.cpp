// The layer follows the run's parallax speed.
#include "freefall/ParallaxScrolling.h"

#include "engine/physics/PhysicsWorld.h"
#include "run/MyGameManager.h"

namespace groove {

void ParallaxScrolling::Describe(Schema<ParallaxScrolling>& s) {
  DescribeLayer(s);
}

float ParallaxScrolling::Speed(const MyGameManager& gm) const {
  return gm.currentParallaxSpeed;
}

GROOVE_COMPONENT(ParallaxScrolling)

}  // namespace groove
