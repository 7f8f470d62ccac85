// Component base: enabling and service shortcuts.
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"

namespace groove {

// Owner and lifecycle flags keep their defaults, so a copy starts unowned, not awoken and not
// queued for destruction.
Component::Component(const Component& o) : Object(o), type_(o.type_), enabled_(o.enabled_) {}

// owner_ is null during construction, so neither this nor the shortcuts below can be used in a
// constructor.
Scene& Component::scene() const {
  return owner_->scene();
}
Runtime& Component::runtime() const {
  return owner_->scene().runtime();
}
Time& Component::time() const {
  return runtime().time;
}
Input& Component::input() const {
  return runtime().input;
}
Random& Component::random() const {
  return runtime().random;
}
Log& Component::log() const {
  return runtime().log;
}

// The flag changes before the scene is told, so code run from there sees the new state; repeating
// a value notifies nobody.
void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  owner_->scene().OnComponentEnabled(*this, on);
}

}  // namespace groove
