// Game object hierarchy and 2D transform.
#include "engine/core/GameObject.h"

#include <cassert>
#include <cmath>
#include <cstring>

#include "engine/core/FloatMath.h"
#include "engine/core/Scene.h"
#include "engine/physics/Rigidbody2D.h"

namespace groove {

// An object stores its parent link and local transform, and world values are worked out on demand
// by walking parent_ up to the root. SetPosition and SetRotation run the other way, turning a
// world value into the local one that gives it under the current parent. SetActive and SetParent
// also move on the activity count shared by all objects, which makes remembered activeInHierarchy
// answers stale, and then tell the scene if this object went live or stopped being so.
GameObject::GameObject(Scene& scene, std::string n) : name(std::move(n)), scene_(&scene) {}
GameObject::~GameObject() = default;

void GameObject::SetActive(bool on) {
  if (active_ == on) return;
  bool parentActive = !parent_ || parent_->activeInHierarchy();
  active_ = on;
  RefreshChain();
  if (template_ || !parentActive) return;
  if (on)
    scene_->OnActivated(*this);
  else
    scene_->OnDeactivated(*this);
}

void GameObject::RefreshChain() {
  const uint8_t was = chain_;
  UpdateChain();
  if (chain_ == was) return;  // the children's answers hold as they are
  for (GameObject* c : children_) c->RefreshChain();
}

bool GameObject::IsChildOf(const GameObject* ancestor) const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (o == ancestor) return true;
  return false;
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  assert(!newParent || !newParent->IsChildOf(this));
  Vec3 world = position();
  float rot = rotation();
  bool wasLive = !template_ && activeInHierarchy();
  scene_->ui.tree.Touch(this);
  scene_->ui.tree.Touch(parent_);
  scene_->ui.tree.Touch(newParent);
  if (parent_) ListRemove(parent_->children_, this);
  parent_ = newParent;
  RefreshChain();
  if (parent_) parent_->children_.push_back(this);
  if (worldPositionStays) {
    SetPosition(world);
    SetRotation(rot);
  }
  // Moving under an inactive parent (or out from under one) switches the
  // object off (or on) just like SetActive would.
  bool nowLive = !template_ && activeInHierarchy();
  if (wasLive && !nowLive) scene_->OnDeactivated(*this);
  if (!wasLive && nowLive) scene_->OnActivated(*this);
}

// An empty path gives this object. Only the first child matching each part is followed, with no
// backtracking to a later sibling of the same name.
GameObject* GameObject::FindChild(std::string_view path) const {
  const GameObject* at = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const GameObject* next = nullptr;
    for (GameObject* c : at->children_)
      if (c->name == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    at = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<GameObject*>(at);
}

inline Vec2 GameObject::ToParent(Vec2 p) const {
  Vec2 scaled{p.x * localScale.x, p.y * localScale.y};
  if (localEulerAngles.z == 0) return scaled + localPosition.xy();  // most objects never turn
  float c, s;
  LocalTurn(c, s);
  return Vec2{scaled.x * c - scaled.y * s, scaled.x * s + scaled.y * c} + localPosition.xy();
}

Vec2 GameObject::TransformPoint(Vec2 p) const {
  for (const GameObject* o = this; o; o = o->parent_) p = o->ToParent(p);
  return p;
}

Vec2 GameObject::InverseTransformPoint(Vec2 world) const {
  Vec2 p = parent_ ? parent_->InverseTransformPoint(world) : world;
  p -= localPosition.xy();
  // The turn back: Cos(-r) is Cos(r) and Sin(-r) is -Sin(r) to the bit for
  // every finite r (FloatMath reduces both signs alike), and -z * kDeg2Rad is
  // -(z * kDeg2Rad). Sin of an infinite angle is a NaN of its own sign.
  float c, s;
  if (std::isfinite(localEulerAngles.z)) {
    LocalTurn(c, s);
    s = -s;
  } else {
    float r = -localEulerAngles.z * kDeg2Rad;
    c = Cos(r);
    s = Sin(r);
  }
  p = Vec2{p.x * c - p.y * s, p.x * s + p.y * c};
  return Vec2{localScale.x != 0 ? p.x / localScale.x : 0,
              localScale.y != 0 ? p.y / localScale.y : 0};
}

void GameObject::LocalTurn(float& c, float& s) const {
  const float z = localEulerAngles.z;
  if (std::memcmp(&z, &turnAngle_, sizeof z) != 0) {  // bits: -0 and NaNs too
    const float r = z * kDeg2Rad;
    turnCos_ = Cos(r);
    turnSin_ = Sin(r);
    turnAngle_ = z;
  }
  c = turnCos_;
  s = turnSin_;
}

Vec3 GameObject::ParentedPosition() const {
  // One walk up for the point and the depth.
  Vec2 p = localPosition.xy();
  float z = localPosition.z;
  for (const GameObject* o = parent_; o; o = o->parent_) {
    p = o->ToParent(p);
    z += o->localPosition.z;
  }
  return {p.x, p.y, z};
}

void GameObject::SetPosition(Vec3 world) {
  if (!parent_) {
    localPosition = world;
    return;
  }
  Vec2 p = parent_->InverseTransformPoint(world.xy());
  float z = world.z;
  for (const GameObject* o = parent_; o; o = o->parent_) z -= o->localPosition.z;
  localPosition = {p.x, p.y, z};
}

float GameObject::ParentedRotation() const {
  float r = 0;
  for (const GameObject* o = this; o; o = o->parent_) r += o->localEulerAngles.z;
  return r;
}

void GameObject::SetRotation(float worldDegrees) {
  localEulerAngles.z = worldDegrees - (parent_ ? parent_->rotation() : 0.f);
}

Vec3 GameObject::ParentedLossyScale() const {
  Vec3 s{1, 1, 1};
  for (const GameObject* o = this; o; o = o->parent_)
    s = {s.x * o->localScale.x, s.y * o->localScale.y, s.z * o->localScale.z};
  return s;
}

// The walks of ParentedPosition, ParentedRotation and ParentedLossyScale
// taken together, each sum and product in the same order.
GameObject::WorldPose GameObject::ParentedPose() const {
  Vec2 p = localPosition.xy();
  float z = localPosition.z;
  float r = 0.f + localEulerAngles.z;
  Vec3 s{1.f * localScale.x, 1.f * localScale.y, 1.f * localScale.z};
  for (const GameObject* o = parent_; o; o = o->parent_) {
    p = o->ToParent(p);
    z += o->localPosition.z;
    r += o->localEulerAngles.z;
    s = {s.x * o->localScale.x, s.y * o->localScale.y, s.z * o->localScale.z};
  }
  return {{p.x, p.y, z}, r, s};
}

Component* GameObject::GetComponent(const ComponentType& type) const {
  for (const auto& c : components_)
    if (&c->Type() == &type) return c.get();
  return nullptr;
}

Component* GameObject::AddComponent(const ComponentType& type) {
  auto c = type.create();
  c->owner_ = this;
  c->ownerChain_ = chain_;
  c->type_ = &type;
  Component* raw = c.get();
  components_.push_back(std::move(c));
  scene_->OnComponentAdded(*raw);
  return raw;
}

}  // namespace groove
