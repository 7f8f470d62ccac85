// The pickup's record and its icon list.
#include "freefall/DanceMove.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/render/SpriteRenderer.h"
#include "freefall/InputManager.h"

namespace groove {

void DanceMove::Describe(Schema<DanceMove>& s) {
  DescribePickup(s, "danceMovesIcons", &DanceMove::danceMovesIcons);
}

void DanceMove::Validate() {
  ValidateIcons("danceMovesIcons");
}

GROOVE_COMPONENT(DanceMove)

}  // namespace groove
