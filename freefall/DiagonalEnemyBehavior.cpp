// Diagonal enemy aim and launch.
#include "freefall/DiagonalEnemyBehavior.h"

#include "engine/core/Scene.h"
#include "engine/physics/Rigidbody2D.h"
#include "freefall/LookAt2D.h"
#include "freefall/PlayerScript.h"
#include "run/MyGameManager.h"

namespace groove {

void DiagonalEnemyBehavior::Describe(Schema<DiagonalEnemyBehavior>& s) {
  using D = DiagonalEnemyBehavior;
  s.Field("rb", &D::rb)
      .Required()
      .Private("speed", &D::speed)
      .Private("angle", &D::angle)
      .Private("targetPosition", &D::targetPosition)
      .Private("enemyPosition", &D::enemyPosition)
      .Private("gameManager", &D::gameManager)
      .Private("nubiTransform", &D::nubiTransform);
}

// Both lookups happen here because Start needs the run speed and the heroine's position.
void DiagonalEnemyBehavior::Awake() {
  gameManager = scene().FindObjectOfType<MyGameManager>();
  if (PlayerScript* heroine = scene().FindObjectOfType<PlayerScript>())
    nubiTransform = &heroine->gameObject();
}

// Speed and target are sampled once and there is no Update, so the enemy does not follow the
// heroine or pick up later speed changes.
void DiagonalEnemyBehavior::Start() {
  if (gameManager) speed = gameManager->currentSpeedDifficulty;
  if (nubiTransform) {
    const Vec3 at = nubiTransform->position();
    targetPosition = {at.x, at.y, 0};
  }
  enemyPosition = gameObject().position();
  // Must come after both positions are stored, since the turn is worked out from them.
  LookAt2D();
  if (rb)
    rb->velocity = {speed * kDiveFactor * targetPosition.x, speed * kDiveFactor * targetPosition.y};
}

// The namespace qualifier is needed: inside the class, the plain name would find this method and
// hide the free function.
void DiagonalEnemyBehavior::LookAt2D() {
  angle = groove::LookAt2D(gameObject(), targetPosition, enemyPosition);
}

void DiagonalEnemyBehavior::OnBecameInvisible() {
  scene().Destroy(&gameObject());
}

GROOVE_COMPONENT(DiagonalEnemyBehavior)

}  // namespace groove
