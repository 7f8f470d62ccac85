// A shot aimed at the heroine: it faces where she was when it first became
// active and flies that way.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Vec3.h"

namespace groove {

class Rigidbody2D;

class Bullet : public Component {
 public:
  static void Describe(Schema<Bullet>& s);

  Ref<GameObject> player;
  Vec3 targetPosition;
  Vec3 bulletPosition;
  float speed = 0;
  float angle = 0;
  Ref<Rigidbody2D> rb;

  void Start() override;
  void OnBecameInvisible() override;

  void LookAt2D();
};

}  // namespace groove
