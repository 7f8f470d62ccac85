// A loaded scene: owns its objects (live ones and templates), runs the
// lifecycle and keeps the lists the runtime's systems walk.
//
// One frame, in this order (Runtime::Frame drives it):
//   1. input is sampled (touches, back key), then the UI handles presses and
//      fires button clicks on release;
//   2. zero or more physics steps of 0.02 s of scaled time, each:
//      FixedUpdate, bodies move, trigger begins are found, OnTriggerEnter2D
//      is sent to both sides;
//   3. Start for components that have not started yet;
//   4. Update;
//   5. animators advance and fire their events; audio sources advance;
//   6. visibility: OnBecameInvisible for renderers that left the camera's view;
//   7. the frame's destroys are carried out (OnDisable, OnDestroy, then gone);
//   8. a finished scene load replaces the scene;
//   9. the UI is laid out and the draw list is built, then the audio list.
// Awake and OnEnable run at once when an object is created or activated
// (after a whole scene or template has been set up, for loads), so a
// component may instantiate or activate things from any hook.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/TemplateSpares.h"
#include "engine/core/Vec3.h"
#include "engine/render/RenderOrder.h"
#include "engine/ui/UIState.h"

namespace groove {

class Animator;
class AudioSource;
class Camera;
class Canvas;
class Collider2D;
class PhysicsWorld;
class Rigidbody2D;
class Renderer;
class Runtime;
class UIElement;

class Scene {
 public:
  Scene(Runtime& runtime, std::string name);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  Runtime& runtime() const { return *runtime_; }
  const std::string& name() const { return name_; }
  int buildIndex = -1;

  // Objects.
  GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
  GameObject* CreateTemplate(std::string name, GameObject* parent = nullptr);
  GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr);
  GameObject* Instantiate(const GameObject& original, Vec3 position, float rotation = 0,
                          GameObject* parent = nullptr);
  GameObject* CloneTemplate(const GameObject& original, GameObject* parent);  // stays a template
  // Makes `copies` copies of a template now and keeps them, inert, for its
  // next Instantiate calls; with the lists the copies join (objects,
  // components, bodies, colliders, renderers, animators, audio sources) given
  // room for all of them once the scene is loaded, so that up to that many
  // copies alive at once cost no heap. Calls for one template add up. The
  // loader calls it for a template reference with "copiesReady"; each such
  // number is the most copies its user has alive at once, set in the scene.
  void KeepCopiesReady(const GameObject& original, int copies);
  static constexpr int kMaxCopiesReady = 1024;  // per call: a bound on a scene's ask
  void Destroy(GameObject* object);
  void Destroy(Component* component);
  void DestroyImmediateAll();  // tears the scene down (OnDisable, OnDestroy for everything)

  // Lookups over live objects (templates are never found).
  GameObject* Find(std::string_view name) const;  // active objects only
  GameObject* FindIncludingInactive(std::string_view name) const;
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  size_t CountWithTag(std::string_view tag) const;
  // A final registered type is looked up in its own list; any other in all
  // live components, for it may have subclasses.
  template <class T>
  T* FindObjectOfType() const {
    for (Component* c : Candidates<T>())
      if (c && c->gameObject().activeInHierarchy())
        if (auto* t = ComponentCast<T>(c)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType() const {
    std::vector<T*> out;
    for (Component* c : Candidates<T>())
      if (c && c->gameObject().activeInHierarchy())
        if (auto* t = ComponentCast<T>(c)) out.push_back(t);
    return out;
  }
  template <class T>
  bool AnyObjectOfType() const {
    for (Component* c : Candidates<T>())
      if (c && ComponentCast<T>(c) && c->gameObject().activeInHierarchy()) return true;
    return false;
  }
  // The live components of one type, in creation order (with holes, as live_).
  const std::vector<Component*>& LiveOfType(const ComponentType& type) const {
    return type.index < byType_.size() ? byType_[type.index] : kNoComponents;
  }
  const std::vector<Component*>& LiveComponents() const { return live_; }
  size_t ObjectCount() const { return objects_.size(); }
  const std::vector<std::unique_ptr<GameObject>>& Objects() const { return objects_; }
  std::vector<GameObject*> Roots() const;

  // Frame phases, called by Runtime::Frame in the documented order.
  void RunFixedUpdate();
  void RunStart();
  void RunUpdate();
  void RunDestroys();
  void SendTriggerEnter(GameObject& self, Collider2D& other);

  // Set up by the loader: no lifecycle calls until FinishLoad.
  void BeginLoad() { loading_ = true; }
  void FinishLoad();

  // Lists kept by runtime systems.
  std::vector<Rigidbody2D*> bodies;
  std::vector<Collider2D*> colliders;
  std::vector<Renderer*> renderers;
  std::vector<Animator*> animators;
  std::vector<AudioSource*> audioSources;
  std::vector<Canvas*> canvases;
  std::vector<UIElement*> uiElements;
  Camera* mainCamera = nullptr;
  std::unique_ptr<PhysicsWorld> physics;
  // What the systems keep for this scene from frame to frame.
  RenderOrder renderOrder;
  UIState ui;
  uint32_t NextColliderSerial() { return ++colliderSerial_; }

  // Lifecycle plumbing used by GameObject and Component.
  void OnActivated(GameObject& root);
  void OnDeactivated(GameObject& root);
  void OnComponentEnabled(Component& c, bool on);
  void OnComponentAdded(Component& c);

 private:
  template <class T>
  const std::vector<Component*>& Candidates() const {
    if constexpr (std::is_final_v<T>) {
      static const ComponentType* const type = Registry::Get().Of<T>();
      if (type) return LiveOfType(*type);
    }
    return live_;
  }
  static const std::vector<Component*> kNoComponents;
  GameObject* NewObject(std::string name, GameObject* parent, bool asTemplate);
  GameObject* CloneTree(const GameObject& src, GameObject* parent, class TreeCloneMap& map,
                        bool asTemplate);
  static void RemapTree(GameObject& root, const CloneMap& map);
  void Awaken(GameObject& root);
  void DestroyNow(GameObject& object);
  void DetachComponent(Component& c);
  void RemoveObjectRecord(GameObject* object);
  void JoinLive(Component& c);
  void JoinTree(GameObject& root);
  // Destroyed copies kept whole for the next copy of their template.
  bool TryKeep(GameObject& root);
  GameObject* TakeSpare(const GameObject& original, class TreeCloneMap& map);
  void Refill(GameObject& copy, const GameObject& original, class TreeCloneMap& map);
  void DetachTree(GameObject& root);
  void ShelveTree(GameObject& root, TemplateSpares::Shelf& shelf);
  static bool SameShape(const GameObject& copy, const GameObject& original);
  static size_t TreeSize(const GameObject& root);
  // What the copies kept ready take once alive, summed over all of them.
  struct Room {
    size_t objects = 0, components = 0, updaters = 0, fixedUpdaters = 0;
    size_t bodies = 0, colliders = 0, renderers = 0, animators = 0, audioSources = 0;
    size_t treeParts = 0;        // objects and components of the largest copy
    std::vector<size_t> ofType;  // components by type (registry index)
  };
  void CountRoom(const GameObject& copy, Room& room) const;
  void KeepRoomForReadyCopies();
  void SizeTypeLists(size_t types);

  Runtime* runtime_;
  std::string name_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Component*> live_;  // components of live (non-template) objects, in creation order
  // Subsets of live_ in the same order, so the per-frame walks visit only the
  // components that have something to do there.
  std::vector<Component*> updaters_;             // types with an Update
  std::vector<Component*> fixedUpdaters_;        // types with a FixedUpdate
  std::vector<Component*> unstarted_;            // not started yet (inactive ones wait here)
  std::vector<std::vector<Component*>> byType_;  // live_ by type, at the type's registry index
  std::vector<uint32_t> typesWithHoles_;
  std::vector<bool> typeHasHoles_;
  // Something may have become ready to start since the last Start phase: a
  // component joined, an object was switched on or a component enabled.
  // Without that, the waiting components are all still off.
  bool startsPending_ = false;
  std::vector<Ref<Object>> destroyQueue_;
  bool loading_ = false;
  bool liveHoles_ = false;
  uint32_t colliderSerial_ = 0;
  TemplateSpares spares_;
  Room ready_;                                           // of the copies kept ready
  std::vector<std::pair<Object*, Object*>> clonePairs_;  // the copy being made: template to copy
  bool tearingDown_ = false;
};

// Swap-free list helpers for the systems' lists (order kept, as creation order).
template <class T>
void ListRemove(std::vector<T*>& list, T* item) {
  for (auto it = list.begin(); it != list.end(); ++it)
    if (*it == item) {
      list.erase(it);
      return;
    }
}

}  // namespace groove
