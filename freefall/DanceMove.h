// A pickup showing a dance move icon. It rises, and sinks back while the
// player swipes down, so a downward swipe can chase it.
#pragma once

#include <vector>

#include "engine/Assets.h"
#include "engine/Component.h"

namespace groove {

class InputManager;
class Rigidbody2D;
class SpriteRenderer;

class DanceMove : public Component {
 public:
  static void Describe(Schema<DanceMove>& s);

  int id = 0;
  Ref<Rigidbody2D> rb;
  float speed = 0;
  Ref<SpriteRenderer> mySpriteRenderer;
  std::vector<Sprite> danceMovesIcons;
  Ref<InputManager> inputManager;

  void Start() override;
  void Update() override;
  void OnBecameInvisible() override;
  void Validate() override;
};

}  // namespace groove
