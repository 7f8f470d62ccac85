// The pickup's record and its icon list.
#include "freefall/DanceMove.h"

#include "engine/Physics2D.h"
#include "engine/Renderer.h"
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
