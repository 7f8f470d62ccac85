// A scene object: name, tag, active flag, a place in the hierarchy, a 2D
// transform and its components.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"

namespace groove {

class Rigidbody2D;
class Scene;

// Aligned to a cache line: see the first members.
class alignas(64) GameObject final : public Object {
 private:
  // Every per-frame pass walks up through these and reads the transform that
  // follows; together they fill the object's first cache line, so that a
  // pass over many objects costs one line per object.
  GameObject* parent_ = nullptr;
  bool active_ = true;
  bool template_ = false;
  bool destroyQueued_ = false;
  // What the walk up to the root would find (kChainActive: this object and
  // every parent active; kChainQueued: Destroy was called on this object or
  // a parent), kept so at every change of an active flag, a parent or a
  // destroy: every per-frame pass asks it of every component, and here it is
  // one byte on the line the pass reads anyway.
  // Each component holds a copy (Component::ownerChain_).
  static constexpr uint8_t kChainActive = Component::kChainActive;
  static constexpr uint8_t kChainQueued = Component::kChainQueued;
  uint8_t chain_ = kChainActive;

 public:
  // Transform. Rotation is the angle about the screen axis in degrees,
  // counter-clockwise; x and y Euler angles are kept for the game to read.
  Vec3 localPosition;
  Vec3 localEulerAngles;
  Vec3 localScale{1, 1, 1};

  GameObject(Scene& scene, std::string name);
  ~GameObject() override;
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  std::string name;
  std::string tag = "Untagged";

  Scene& scene() const { return *scene_; }
  bool activeSelf() const { return active_; }
  bool activeInHierarchy() const { return chain_ & kChainActive; }
  void SetActive(bool on);
  bool IsTemplate() const { return template_; }
  // Active in hierarchy and not queued for destruction: the per-step and
  // per-frame passes ask both of every object.
  bool LiveInHierarchy() const { return chain_ == kChainActive; }
  // Destroy was called on this object or a parent; it goes at the end of the frame.
  bool IsDestroyQueued() const { return chain_ & kChainQueued; }
  bool destroyQueuedSelf() const { return destroyQueued_; }  // this object alone

  // Hierarchy.
  GameObject* parent() const { return parent_; }
  const std::vector<GameObject*>& children() const { return children_; }
  void SetParent(GameObject* newParent, bool worldPositionStays = true);
  GameObject* FindChild(std::string_view path) const;  // "a/b/c" below this object
  bool IsChildOf(const GameObject* ancestor) const;

  // Transform (the local values are declared at the top).
  // Most objects are roots: their world values are their local ones, and the
  // per-frame passes ask for them a few times per object, so that case is
  // answered inline without the hierarchy walk.
  Vec3 position() const { return parent_ ? ParentedPosition() : localPosition; }
  void SetPosition(Vec3 world);
  float rotation() const {  // world angle about the screen axis
    return parent_ ? ParentedRotation()
                   : 0.f + localEulerAngles.z;  // -0 reads as 0, as the walk gives
  }
  void SetRotation(float worldDegrees);
  Vec3 lossyScale() const { return parent_ ? ParentedLossyScale() : localScale; }
  // position(), rotation() and lossyScale() in one walk up the parents, each
  // to the bit what its own accessor gives: the world renderers want all
  // three of every object they draw, in each of their passes.
  struct WorldPose {
    Vec3 position;
    float rotation;
    Vec3 lossyScale;
  };
  WorldPose Pose() const {
    return parent_ ? ParentedPose() : WorldPose{localPosition, rotation(), localScale};
  }
  Vec2 TransformPoint(Vec2 local) const;
  Vec2 InverseTransformPoint(Vec2 world) const;
  void Translate(Vec3 delta) { SetPosition(position() + delta); }

  // Components.
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = ComponentCast<T>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (GameObject* c : children_)
      if (auto* t = c->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
      if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  Component* GetComponent(const ComponentType& type) const;
  template <class T>
  T* AddComponent() {
    return static_cast<T*>(AddComponent(*Registry::Get().Of<T>()));
  }
  Component* AddComponent(const ComponentType& type);

  // The live body on this object, kept by Rigidbody2D so that colliders find
  // it without walking components at every physics step.
  Rigidbody2D* body2D() const { return body2D_; }

 private:
  friend class Scene;
  friend class Rigidbody2D;
  friend class UITree;
  Vec3 ParentedPosition() const;
  float ParentedRotation() const;
  Vec3 ParentedLossyScale() const;
  WorldPose ParentedPose() const;
  // chain_ worked out again from the parent's and this object's flags, after
  // a change to either, and handed to the components; RefreshChain does the
  // same for the children below while their answer changes.
  void UpdateChain() {
    const uint8_t up = parent_ ? parent_->chain_ : kChainActive;
    chain_ = static_cast<uint8_t>((active_ ? up : up & ~kChainActive) |
                                  (destroyQueued_ ? kChainQueued : 0));
    for (const auto& c : components_) c->ownerChain_ = chain_;
  }
  void RefreshChain();
  // A point in this object's space in its parent's: one step of TransformPoint.
  Vec2 ToParent(Vec2 local) const;
  // The cosine and sine of the local turn (localEulerAngles.z in radians).
  void LocalTurn(float& cos, float& sin) const;
  Rigidbody2D* body2D_ = nullptr;
  // LocalTurn's answer for the angle of these bits: the point transforms ask
  // it of every object up a chain, several times per object and frame, and
  // most angles stay put (0 gives 1 and 0).
  mutable float turnAngle_ = 0;
  mutable float turnCos_ = 1;
  mutable float turnSin_ = 0;
  // The template a root copy was made from (its handle), so that the scene
  // can keep the copy for the next one once it is destroyed.
  uint32_t originSlot_ = 0;
  uint32_t originGeneration_ = 0;
  // The build of the scene's UI tree this object was last part of (0: none),
  // so that a change of shape elsewhere does not rebuild it.
  uint32_t uiStamp_ = 0;
  Scene* scene_;
  std::vector<GameObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace groove
