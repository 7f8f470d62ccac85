// The pickup's record and its icon list.
#include "freefall/ElementPower.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/render/SpriteRenderer.h"
#include "freefall/InputManager.h"

namespace groove {

void ElementPower::Describe(Schema<ElementPower>& s) {
  DescribePickup(s, "elementIcons", &ElementPower::elementIcons);
}

void ElementPower::Validate() {
  ValidateIcons("elementIcons");
}

GROOVE_COMPONENT(ElementPower)

}  // namespace groove
