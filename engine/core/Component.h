// Base of every behaviour attached to a game object. The scene calls the
// lifecycle hooks in the order the runtime documents (see Scene.h).
#pragma once

#include <string>
#include <type_traits>

#include "engine/core/ComponentType.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/Schema.h"

namespace groove {

class Collider2D;
class GameObject;
class Runtime;
class Scene;
struct Time;
class Input;
class Random;
class Log;

// Aligned to a cache line: the physics step, Update and the render passes
// read one or two components of every object, and most of them (bodies,
// colliders, small behaviours) then fit one line instead of straddling two.
class alignas(64) Component : public Object {
 public:
  Component() = default;
  Component(const Component& o);
  ~Component() override = default;

 protected:
  // For a kept copy of a template made again in place (see TemplateSpares.h):
  // a component whose copy is memberwise gets the template's values by
  // assignment, its strings and lists keeping their room; the scene resets
  // the lifecycle state. Identity and owner stay.
  Component& operator=(const Component& o) {
    enabled_ = o.enabled_;
    return *this;
  }

 public:
  GameObject& gameObject() const { return *owner_; }
  const ComponentType& Type() const { return *type_; }
  Scene& scene() const;
  Runtime& runtime() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  // Asked of every component by every per-frame pass: answered from this
  // component's own line (see ownerChain_).
  bool IsActiveAndEnabled() const { return enabled_ && (ownerChain_ & kChainActive); }
  // This component, its object or a parent is going.
  bool IsDestroyQueued() const { return destroyQueued_ || (ownerChain_ & kChainQueued); }
  bool destroyQueuedSelf() const { return destroyQueued_; }  // this component alone

  // Lifecycle hooks: see Scene.h for when each runs.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
  virtual void OnBecameInvisible() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // The application left the foreground (hasFocus false: window unfocused or
  // minimised, browser tab hidden) or came back. Sent to every live
  // component when the host reports the change; while away no frame runs.
  virtual void OnApplicationFocus(bool /*hasFocus*/) {}

  // Service shortcuts.
  Time& time() const;
  Input& input() const;
  Random& random() const;
  Log& log() const;

  // Called by the loader once every field of the scene is set; throws
  // LoadError for data that cannot work (an animation event naming an
  // operation nobody has, say).
  virtual void Validate() {}

  // Runtime systems (physics, rendering, animation...) keep their own lists;
  // these hooks tell them that a component joined or left the live world.
  virtual void Attach() {}
  virtual void Detach() {}

 private:
  friend class Scene;
  friend class GameObject;
  GameObject* owner_ = nullptr;
  const ComponentType* type_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable
  bool destroyQueued_ = false;
  bool attached_ = false;
  // The owner's answer for its chain of parents (GameObject::chain_), which
  // the owner copies here whenever it changes, so that a pass over
  // components that skips the switched-off ones reads no object for them.
  static constexpr uint8_t kChainActive = 1, kChainQueued = 2;
  uint8_t ownerChain_ = kChainActive;
};

// The component as a T, or null. A final T can have no subclass, so its
// registered type answers with one pointer compare; dynamic_cast compares
// type names, which the per-frame lookups of a busy scene feel. Mark leaf
// components that are looked up often final.
template <class T>
T* ComponentCast(Component* c) {
  if constexpr (std::is_final_v<T>) {
    static const ComponentType* const type = Registry::Get().Of<T>();
    if (type) return &c->Type() == type ? static_cast<T*>(c) : nullptr;
  }
  return dynamic_cast<T*>(c);
}

}  // namespace groove
