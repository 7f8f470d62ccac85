// Keeps a tile of a two-tile strip endless both ways: during a run the
// tile that has risen out jumps below its partner, in the menu the one that
// has drifted out on the left jumps to the right of it.
#pragma once

#include "engine/core/Component.h"

namespace groove {

class BoxCollider2D;
class MyGameManager;

class RepetingObject : public Component {
 public:
  static void Describe(Schema<RepetingObject>& s);

  Ref<BoxCollider2D> bgCollider;
  float bgVerticalLenght = 0;
  float bgHorizontalLenght = 0;
  Ref<MyGameManager> gameManager;

  void Start() override;
  void Update() override;
};

}  // namespace groove
