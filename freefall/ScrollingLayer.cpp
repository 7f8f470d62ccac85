// Layer velocity from one of the game manager's speeds.
#include "freefall/ScrollingLayer.h"

#include "engine/physics/Rigidbody2D.h"
#include "run/MyGameManager.h"

namespace groove {

Vec2 ScrollingLayer::Heading() const {
  const float v = Speed(*gameManager);
  return gameManager->gameStarted ? Vec2{0, v} : Vec2{-v, 0};
}

Vec2 ScrollingLayer::Velocity() const {
  if (!gameManager || gameManager->dead || otherMenuActive) return {0, 0};
  return Heading();
}

void ScrollingLayer::Start() {
  // Before the first step: no death or store check yet, as the layer only
  // has to start out moving the right way.
  if (rb && gameManager) rb->velocity = Heading();
}

void ScrollingLayer::FixedUpdate() {
  if (rb) rb->velocity = Velocity();
}

}  // namespace groove
