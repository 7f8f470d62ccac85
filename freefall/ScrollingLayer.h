// What the two speed-driven background layers share: rising at a speed of
// the game manager's during a run, drifting left at it in the menu, and
// still when the heroine has died or a store covers the game. Each layer
// says which speed it follows.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vec2.h"

namespace groove {

class MyGameManager;
class Rigidbody2D;

class ScrollingLayer : public Component {
 public:
  Ref<Rigidbody2D> rb;
  Ref<MyGameManager> gameManager;
  bool otherMenuActive = false;

  void Start() override;
  void FixedUpdate() override;

  // The velocity the layer should have now.
  Vec2 Velocity() const;

 protected:
  template <class T>
  static void DescribeLayer(Schema<T>& s) {
    s.Field("rb", &ScrollingLayer::rb)
        .Field("gameManager", &ScrollingLayer::gameManager)
        .Private("otherMenuActive", &ScrollingLayer::otherMenuActive);
  }
  virtual float Speed(const MyGameManager& gm) const = 0;

 private:
  // Up at the speed during a run, left in the menu; needs the game manager.
  Vec2 Heading() const;
};

}  // namespace groove
