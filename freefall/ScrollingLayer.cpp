// Layer velocity from one of the game manager's speeds.
#include "freefall/ScrollingLayer.h"

#include "engine/Physics2D.h"
#include "run/MyGameManager.h"

namespace groove {

Vec2 ScrollingLayer::Velocity() const {
  if (!gameManager) return {0, 0};
  const float v = Speed(*gameManager);
  if (gameManager->dead || otherMenuActive) return {0, 0};
  return gameManager->gameStarted ? Vec2{0, v} : Vec2{-v, 0};
}

void ScrollingLayer::Start() {
  // Before the first step: no death or store check yet, as the layer only
  // has to start out moving the right way.
  if (!rb || !gameManager) return;
  const float v = Speed(*gameManager);
  rb->velocity = gameManager->gameStarted ? Vec2{0, v} : Vec2{-v, 0};
}

void ScrollingLayer::FixedUpdate() {
  if (rb) rb->velocity = Velocity();
}

}  // namespace groove
