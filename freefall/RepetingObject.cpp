// Two-way wrap of a tile.
#include "freefall/RepetingObject.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "run/MyGameManager.h"

namespace groove {

// Start caches the tile's height and width from its collider. Each frame Update picks one axis by
// the manager's gameStarted flag and shifts the tile by two tile sizes once it is past the limit
// on that axis.
void RepetingObject::Describe(Schema<RepetingObject>& s) {
  s.Field("bgCollider", &RepetingObject::bgCollider)
      .Private("bgVerticalLenght", &RepetingObject::bgVerticalLenght)
      .Private("bgHorizontalLenght", &RepetingObject::bgHorizontalLenght)
      .Field("gameManager", &RepetingObject::gameManager);
}

void RepetingObject::Start() {
  if (!bgCollider) return;
  bgVerticalLenght = bgCollider->size.y;
  bgHorizontalLenght = bgCollider->size.x;
}

void RepetingObject::Update() {
  const Vec3 at = gameObject().position();
  if (gameManager && gameManager->gameStarted) {
    // Two heights span the whole strip, so with height 10 a tile at 10.2 goes to -9.8 and keeps
    // its overshoot.
    if (at.y > bgVerticalLenght) gameObject().SetPosition({at.x, at.y - 2 * bgVerticalLenght, 0});
  } else if (at.x < -bgHorizontalLenght) {
    gameObject().SetPosition({at.x + 2 * bgHorizontalLenght, at.y, 0});
  }
}

GROOVE_COMPONENT(RepetingObject)

}  // namespace groove
