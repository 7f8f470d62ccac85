// A background layer that moves with the falling objects: it follows the run's fall speed,
// rising during a run, drifting left in the menu, and still when the
// heroine has died or a store covers the game.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace groove {

class MyGameManager;
class Rigidbody2D;

class ScrollingObject : public Component {
 public:
  static void Describe(Schema<ScrollingObject>& s);

  Ref<Rigidbody2D> rb;
  Ref<MyGameManager> gameManager;
  bool otherMenuActive = false;

  void Start() override;
  void FixedUpdate() override;

  // The velocity the layer should have now.
  Vec2 Velocity() const;
};

}  // namespace groove
