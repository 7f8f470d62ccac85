// A layer that rises at a fixed speed of its own, whatever the run does.
#pragma once

#include "engine/core/Component.h"

namespace groove {

class Rigidbody2D;

class ScrollingObjectSimple : public Component {
 public:
  static void Describe(Schema<ScrollingObjectSimple>& s);

  Ref<Rigidbody2D> rb;
  float speed = 0;

  void Start() override;
};

}  // namespace groove
