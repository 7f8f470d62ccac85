// Obstacle launch and clean-up.
#include "freefall/ObstacleBehavior.h"

#include "engine/core/Scene.h"
#include "engine/physics/Rigidbody2D.h"
#include "run/MyGameManager.h"

namespace groove {

// Awake finds the manager, then Start copies its current speed into the body once, so later speed
// changes leave a launched obstacle alone.
void ObstacleBehavior::Describe(Schema<ObstacleBehavior>& s) {
  s.Field("rb", &ObstacleBehavior::rb)
      .Private("speed", &ObstacleBehavior::speed)
      .Private("gameManager", &ObstacleBehavior::gameManager);
}

void ObstacleBehavior::Awake() {
  gameManager = scene().FindObjectOfType<MyGameManager>();
}

void ObstacleBehavior::Start() {
  // Without a manager, speed keeps the value it already had.
  if (gameManager) speed = gameManager->currentSpeedDifficulty;
  if (rb) rb->velocity = {0, speed};
}

void ObstacleBehavior::OnBecameInvisible() {
  scene().Destroy(&gameObject());
}

GROOVE_COMPONENT(ObstacleBehavior)

}  // namespace groove
