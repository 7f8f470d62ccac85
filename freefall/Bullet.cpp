// Bullet aim and launch.
#include "freefall/Bullet.h"

#include "engine/core/FloatMath.h"
#include "engine/core/Scene.h"
#include "engine/physics/Rigidbody2D.h"
#include "freefall/LookAt2D.h"

namespace groove {

namespace {
// The kick a shot gets as it leaves, before its flight velocity is set.
constexpr Vec2 kLaunchImpulse{0, 100};
}  // namespace

void Bullet::Describe(Schema<Bullet>& s) {
  s.Private("player", &Bullet::player)
      .Private("targetPosition", &Bullet::targetPosition)
      .Private("bulletPosition", &Bullet::bulletPosition)
      .Field("speed", &Bullet::speed)
      .Private("angle", &Bullet::angle)
      .Field("rb", &Bullet::rb);
}

void Bullet::Start() {
  player = scene().FindWithTag("Player");
  if (player) {
    const Vec3 at = player->position();
    targetPosition = {at.x, at.y, 0};
  }
  bulletPosition = gameObject().position();
  LookAt2D();
  if (!rb) return;
  // Along the bullet's own rightward axis after the turn; the kick comes on
  // top, as it would if the physics step applied it after this.
  const float a = gameObject().rotation() * kDeg2Rad;
  rb->velocity = {speed * Cos(a), speed * Sin(a)};
  rb->AddForce(kLaunchImpulse, ForceMode2D::Impulse);
}

void Bullet::LookAt2D() {
  angle = groove::LookAt2D(gameObject(), targetPosition, bulletPosition);
}

void Bullet::OnBecameInvisible() {
  scene().Destroy(&gameObject());
}

GROOVE_COMPONENT(Bullet)

}  // namespace groove
