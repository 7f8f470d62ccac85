// An obstacle rising past the heroine at the run's speed of the moment it
// was created. Its tag says whether the drill can smash it.
#pragma once

#include "engine/core/Component.h"

namespace groove {

class MyGameManager;
class Rigidbody2D;

class ObstacleBehavior final : public Component {
 public:
  static void Describe(Schema<ObstacleBehavior>& s);

  Ref<Rigidbody2D> rb;
  float speed = 0;
  Ref<MyGameManager> gameManager;

  void Awake() override;
  void Start() override;
  void OnBecameInvisible() override;
};

}  // namespace groove
