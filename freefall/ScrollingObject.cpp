// Layer velocity from the game manager's currentSpeedDifficulty.
#include "freefall/ScrollingObject.h"

#include "engine/Physics2D.h"
#include "run/MyGameManager.h"

namespace groove {

void ScrollingObject::Describe(Schema<ScrollingObject>& s) {
  s.Field("rb", &ScrollingObject::rb)
      .Field("gameManager", &ScrollingObject::gameManager)
      .Private("otherMenuActive", &ScrollingObject::otherMenuActive);
}

Vec2 ScrollingObject::Velocity() const {
  if (!gameManager) return {0, 0};
  const float v = gameManager->currentSpeedDifficulty;
  if (gameManager->dead || otherMenuActive) return {0, 0};
  return gameManager->gameStarted ? Vec2{0, v} : Vec2{-v, 0};
}

void ScrollingObject::Start() {
  // Before the first step: no death or store check yet, as the layer only
  // has to start out moving the right way.
  if (!rb || !gameManager) return;
  const float v = gameManager->currentSpeedDifficulty;
  rb->velocity = gameManager->gameStarted ? Vec2{0, v} : Vec2{-v, 0};
}

void ScrollingObject::FixedUpdate() {
  if (rb) rb->velocity = Velocity();
}

GROOVE_COMPONENT(ScrollingObject)

}  // namespace groove
