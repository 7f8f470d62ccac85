// Bodies: fields, forces and their list in the scene.
#include "engine/physics/Rigidbody2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace groove {

void Rigidbody2D::Describe(Schema<Rigidbody2D>& s) {
  s.Field("velocity", &Rigidbody2D::velocity)
      .Field("mass", &Rigidbody2D::mass)
      .Field("gravityScale", &Rigidbody2D::gravityScale)
      .Field("angularVelocity", &Rigidbody2D::angularVelocity)
      .Field("simulated", &Rigidbody2D::simulated);
}

GROOVE_COMPONENT(Rigidbody2D)

void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
  float m = mass > 0 ? mass : 1.f;
  // A force acts over one physics step; an impulse changes velocity at once.
  velocity += mode == ForceMode2D::Impulse ? force / m : force * (0.02f / m);
}

void Rigidbody2D::MovePosition(Vec2 p) {
  Vec3 now = gameObject().position();
  gameObject().SetPosition({p.x, p.y, now.z});
}

void Rigidbody2D::Attach() {
  scene().bodies.push_back(this);
  if (!gameObject().body2D_) gameObject().body2D_ = this;
}

void Rigidbody2D::Detach() {
  ListRemove(scene().bodies, this);
  GameObject& go = gameObject();
  if (go.body2D_ != this) return;
  go.body2D_ = nullptr;
  for (const auto& c : go.components())  // a second body on the object takes over
    if (auto* b = dynamic_cast<Rigidbody2D*>(c.get()); b && b != this) {
      go.body2D_ = b;
      break;
    }
}

}  // namespace groove
