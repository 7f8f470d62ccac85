// Vertical wrap of a tile.
#include "freefall/RepeatingObjectSimple.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"

namespace groove {

// Start takes the tile height from the collider once, and every physics step compares the object's
// y with that height and shifts the tile down when it has passed it.
void RepeatingObjectSimple::Describe(Schema<RepeatingObjectSimple>& s) {
  s.Field("bgCollider", &RepeatingObjectSimple::bgCollider)
      .Private("bgVerticalLenght", &RepeatingObjectSimple::bgVerticalLenght)
      .Field("lenghtMultiplier", &RepeatingObjectSimple::lenghtMultiplier);
}

void RepeatingObjectSimple::Start() {
  if (bgCollider) bgVerticalLenght = bgCollider->size.y;
}

void RepeatingObjectSimple::FixedUpdate() {
  Vec3 at = gameObject().position();
  if (at.y > bgVerticalLenght) {
    // Subtracting instead of assigning a fixed y keeps the overshoot: with height 10 and
    // multiplier 2, y 10.3 becomes -9.7.
    at.y -= bgVerticalLenght * lenghtMultiplier;
    gameObject().SetPosition(at);
  }
}

GROOVE_COMPONENT(RepeatingObjectSimple)

}  // namespace groove
