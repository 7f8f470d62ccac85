// Layer velocity from the game manager's currentParallaxSpeed.
#include "freefall/ParallaxScrolling.h"

#include "engine/Physics2D.h"
#include "run/MyGameManager.h"

namespace groove {

void ParallaxScrolling::Describe(Schema<ParallaxScrolling>& s) {
  s.Field("rb", &ParallaxScrolling::rb)
      .Field("gameManager", &ParallaxScrolling::gameManager)
      .Private("otherMenuActive", &ParallaxScrolling::otherMenuActive);
}

Vec2 ParallaxScrolling::Velocity() const {
  if (!gameManager) return {0, 0};
  const float v = gameManager->currentParallaxSpeed;
  if (gameManager->dead || otherMenuActive) return {0, 0};
  return gameManager->gameStarted ? Vec2{0, v} : Vec2{-v, 0};
}

void ParallaxScrolling::Start() {
  // Before the first step: no death or store check yet, as the layer only
  // has to start out moving the right way.
  if (!rb || !gameManager) return;
  const float v = gameManager->currentParallaxSpeed;
  rb->velocity = gameManager->gameStarted ? Vec2{0, v} : Vec2{-v, 0};
}

void ParallaxScrolling::FixedUpdate() {
  if (rb) rb->velocity = Velocity();
}

GROOVE_COMPONENT(ParallaxScrolling)

}  // namespace groove
