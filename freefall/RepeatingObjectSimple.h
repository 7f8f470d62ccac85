// Keeps a rising tile endless: once it is a tile height up, it jumps back
// down by a whole number of tile heights.
#pragma once

#include "engine/core/Component.h"

namespace groove {

class BoxCollider2D;

class RepeatingObjectSimple : public Component {
 public:
  static void Describe(Schema<RepeatingObjectSimple>& s);

  Ref<BoxCollider2D> bgCollider;
  float bgVerticalLenght = 0;
  float lenghtMultiplier = 2;

  void Start() override;
  void FixedUpdate() override;
};

}  // namespace groove
