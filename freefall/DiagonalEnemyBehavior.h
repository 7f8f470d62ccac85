// An enemy that dives in a straight line at where the heroine was when it
// appeared, faster the farther away she was.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Vec3.h"

namespace groove {

class MyGameManager;
class Rigidbody2D;

class DiagonalEnemyBehavior final : public Component {
 public:
  // Velocity per unit of distance to the target, per unit of run speed.
  static constexpr float kDiveFactor = 0.03f;

  static void Describe(Schema<DiagonalEnemyBehavior>& s);

  Ref<Rigidbody2D> rb;
  float speed = 0;
  float angle = 0;
  Vec3 targetPosition;
  Vec3 enemyPosition;
  Ref<MyGameManager> gameManager;
  Ref<GameObject> nubiTransform;

  void Awake() override;
  void Start() override;
  void OnBecameInvisible() override;

  void LookAt2D();
};

}  // namespace groove
