// A 2D body: moves by its velocity each physics step and takes impulses.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vec2.h"

namespace groove {

enum class ForceMode2D { Force, Impulse };

class Rigidbody2D final : public Component {
 public:
  static void Describe(Schema<Rigidbody2D>& s);
  Vec2 velocity;
  float mass = 1;
  float gravityScale = 0;  // the game's objects glide; gravity is opt-in
  float angularVelocity = 0;
  bool simulated = true;

  void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
  void MovePosition(Vec2 p);

  void Attach() override;
  void Detach() override;
};

}  // namespace groove
