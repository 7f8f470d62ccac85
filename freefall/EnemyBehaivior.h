// An enemy rising past the heroine at the run's speed of the moment it was
// created; its child "Warning" zone is what starts a dance battle.
#pragma once

#include "engine/core/Component.h"

namespace groove {

class Animator;
class MyGameManager;
class Rigidbody2D;

class EnemyBehaivior final : public Component {
 public:
  static void Describe(Schema<EnemyBehaivior>& s);

  Ref<Rigidbody2D> rb;
  float speed = 0;
  Ref<MyGameManager> gameManager;
  Ref<Animator> enemyAnimator;

  void Awake() override;
  void Start() override;
  void OnBecameInvisible() override;

  // Animation event at the end of the "Hit" reaction.
  void BackToIdle();
};

}  // namespace groove
