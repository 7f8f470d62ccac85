// Scene ownership and the lifecycle rules (see the frame order in Scene.h).
#include "engine/core/Scene.h"

#include <algorithm>
#include <cassert>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ObjectTable.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Renderer.h"

namespace groove {

const std::vector<Component*> Scene::kNoComponents;

namespace {
constexpr size_t kTypeListRoom = 64;
}  // namespace

Scene::Scene(Runtime& runtime, std::string name) : runtime_(&runtime), name_(std::move(name)) {}

Scene::~Scene() {
  DestroyImmediateAll();
}

GameObject* Scene::NewObject(std::string n, GameObject* parent, bool asTemplate) {
  auto owned = std::make_unique<GameObject>(*this, std::move(n));
  GameObject* go = owned.get();
  go->template_ = asTemplate || (parent && parent->template_);
  objects_.push_back(std::move(owned));
  if (parent) {
    ui.tree.Touch(parent);
    go->parent_ = parent;
    parent->children_.push_back(go);
    go->UpdateChain();
  }
  return go;
}

GameObject* Scene::CreateObject(std::string n, GameObject* parent) {
  return NewObject(std::move(n), parent, false);
}

GameObject* Scene::CreateTemplate(std::string n, GameObject* parent) {
  return NewObject(std::move(n), parent, true);
}

void Scene::OnComponentAdded(Component& c) {
  GameObject& go = c.gameObject();
  ui.tree.Touch(&go);
  if (go.template_) return;
  JoinLive(c);
  c.attached_ = true;
  c.Attach();
  if (loading_ || !go.activeInHierarchy()) return;
  c.awoken_ = true;
  c.Awake();
  if (c.enabled_ && go.activeInHierarchy() && !c.enabledCalled_) {
    c.enabledCalled_ = true;
    c.OnEnable();
  }
}

// Awake (once) and OnEnable for every component below root that is now live.
void Scene::Awaken(GameObject& root) {
  if (root.template_ || !root.activeInHierarchy() || root.destroyQueued_) return;
  // Components may add children or components while we walk: iterate by index.
  for (size_t i = 0; i < root.components_.size(); ++i) {
    Component* c = root.components_[i].get();
    if (!c->awoken_) {
      c->awoken_ = true;
      c->Awake();
    }
    if (c->enabled_ && root.activeInHierarchy() && !c->enabledCalled_) {
      c->enabledCalled_ = true;
      c->OnEnable();
    }
  }
  for (size_t i = 0; i < root.children_.size(); ++i) Awaken(*root.children_[i]);
}

void Scene::OnActivated(GameObject& root) {
  startsPending_ = true;
  if (!loading_) Awaken(root);
}

void Scene::OnDeactivated(GameObject& root) {
  for (size_t i = 0; i < root.components_.size(); ++i) {
    Component* c = root.components_[i].get();
    if (c->enabledCalled_) {
      c->enabledCalled_ = false;
      c->OnDisable();
    }
  }
  for (size_t i = 0; i < root.children_.size(); ++i) OnDeactivated(*root.children_[i]);
}

void Scene::OnComponentEnabled(Component& c, bool on) {
  if (on) startsPending_ = true;
  GameObject& go = c.gameObject();
  if (go.template_ || loading_ || !go.activeInHierarchy()) return;
  if (on && !c.enabledCalled_) {
    if (!c.awoken_) {
      c.awoken_ = true;
      c.Awake();
    }
    c.enabledCalled_ = true;
    c.OnEnable();
  } else if (!on && c.enabledCalled_) {
    c.enabledCalled_ = false;
    c.OnDisable();
  }
}

void Scene::FinishLoad() {
  loading_ = false;
  for (GameObject* root : Roots())
    if (!root->template_) Awaken(*root);
  KeepRoomForReadyCopies();
}

std::vector<GameObject*> Scene::Roots() const {
  std::vector<GameObject*> roots;
  for (const auto& o : objects_)
    if (!o->parent_) roots.push_back(o.get());
  return roots;
}

// Copies of a template's objects and components, for remapping the
// references inside the copy.
// The pairs live in a list the scene keeps, so a copy's map costs no heap
// once the list has grown; a template is small, and a walk over it is cheap.
class TreeCloneMap final : public CloneMap {
 public:
  explicit TreeCloneMap(std::vector<std::pair<Object*, Object*>>& pairs) : pairs_(pairs) {
    pairs_.clear();
  }
  void Add(const Object* original, Object* copy) {
    pairs_.emplace_back(const_cast<Object*>(original), copy);
  }
  Object* Map(Object* original) const override {
    for (const auto& [from, to] : pairs_)
      if (from == original) return to;
    return original;
  }

 private:
  std::vector<std::pair<Object*, Object*>>& pairs_;
};

GameObject* Scene::CloneTree(const GameObject& src, GameObject* parent, TreeCloneMap& map,
                             bool asTemplate) {
  GameObject* copy = NewObject(src.name, parent, asTemplate);
  copy->template_ = asTemplate;
  copy->tag = src.tag;
  copy->active_ = src.active_;
  copy->UpdateChain();  // before its children are made below it
  copy->localPosition = src.localPosition;
  copy->localEulerAngles = src.localEulerAngles;
  copy->localScale = src.localScale;
  map.Add(&src, copy);
  for (const auto& c : src.components_) {
    auto cc = c->Type().clone(*c);
    cc->owner_ = copy;
    cc->ownerChain_ = copy->chain_;
    cc->type_ = c->type_;
    map.Add(c.get(), cc.get());
    copy->components_.push_back(std::move(cc));
  }
  for (GameObject* child : src.children_) CloneTree(*child, copy, map, asTemplate);
  return copy;
}

void Scene::RemapTree(GameObject& root, const CloneMap& map) {
  for (const auto& c : root.components_)
    for (const auto& f : c->Type().fields)
      if (f.remap) f.remap(*c, map);
  for (GameObject* ch : root.children_) RemapTree(*ch, map);
}

GameObject* Scene::CloneTemplate(const GameObject& original, GameObject* parent) {
  // The copy is of the original as it stands before this call: it is built
  // apart and only then placed, so a template copied into itself (or into one
  // of its own children) holds one copy of its old self, not a copy that
  // keeps copying what was just added.
  TreeCloneMap map(clonePairs_);
  GameObject* root = CloneTree(original, nullptr, map, true);
  RemapTree(*root, map);
  if (parent) {
    ui.tree.Touch(parent);
    root->parent_ = parent;
    parent->children_.push_back(root);
    root->RefreshChain();
  }
  return root;
}

GameObject* Scene::Instantiate(const GameObject& original, GameObject* parent) {
  // A copy placed inside a template is part of that template: it stays inert
  // until the template itself is instantiated.
  if (parent && parent->template_) return CloneTemplate(original, parent);
  TreeCloneMap map(clonePairs_);
  GameObject* root = TakeSpare(original, map);
  if (!root) root = CloneTree(original, nullptr, map, false);
  if (original.template_) {
    root->originSlot_ = original.SlotIndex();
    root->originGeneration_ = original.Generation();
  }
  if (parent) root->SetParent(parent, false);
  RemapTree(*root, map);  // references into the template now point into the copy
  JoinTree(*root);        // the live world, then wake up
  if (!loading_) Awaken(*root);
  return root;
}

void Scene::JoinTree(GameObject& go) {
  for (const auto& c : go.components_) {
    c->awoken_ = c->started_ = c->enabledCalled_ = c->destroyQueued_ = false;
    JoinLive(*c);
    c->attached_ = true;
    c->Attach();
  }
  for (GameObject* ch : go.children_) JoinTree(*ch);
}

// ---- copies kept for the next copy of their template ----

bool Scene::SameShape(const GameObject& copy, const GameObject& original) {
  if (copy.components_.size() != original.components_.size() ||
      copy.children_.size() != original.children_.size())
    return false;
  for (size_t i = 0; i < copy.components_.size(); ++i)
    if (copy.components_[i]->type_ != original.components_[i]->type_) return false;
  for (size_t i = 0; i < copy.children_.size(); ++i)
    if (!SameShape(*copy.children_[i], *original.children_[i])) return false;
  return true;
}

size_t Scene::TreeSize(const GameObject& go) {
  size_t n = 1;
  for (const GameObject* ch : go.children_) n += TreeSize(*ch);
  return n;
}

void Scene::DetachTree(GameObject& go) {
  // Children first, as a destroy does.
  for (size_t i = go.children_.size(); i-- > 0;) DetachTree(*go.children_[i]);
  for (auto& c : go.components_) {
    DetachComponent(*c);
    c->Renew();  // handles to the copy's parts read null from now on
  }
  go.Renew();
}

void Scene::ShelveTree(GameObject& go, TemplateSpares::Shelf& shelf) {
  auto it =
      std::find_if(objects_.begin(), objects_.end(), [&](const auto& p) { return p.get() == &go; });
  assert(it != objects_.end());
  shelf.objects.push_back(std::move(*it));
  objects_.erase(it);
  for (GameObject* ch : go.children_) ShelveTree(*ch, shelf);
}

bool Scene::TryKeep(GameObject& root) {
  if (root.originSlot_ == 0 || tearingDown_) return false;
  auto* original =
      dynamic_cast<GameObject*>(ObjectTable::Lookup(root.originSlot_, root.originGeneration_));
  if (!original || !original->template_ || !SameShape(root, *original)) return false;
  TemplateSpares::Shelf& shelf = spares_.For(*original, TreeSize(*original));
  if (shelf.copies >= shelf.keep) return false;
  DetachTree(root);
  if (root.parent_) ListRemove(root.parent_->children_, &root);
  root.parent_ = nullptr;
  root.RefreshChain();
  ShelveTree(root, shelf);
  ++shelf.copies;
  return true;
}

void Scene::Refill(GameObject& copy, const GameObject& src, TreeCloneMap& map) {
  copy.name = src.name;  // the kept strings and lists keep their room
  copy.tag = src.tag;
  copy.active_ = src.active_;
  copy.template_ = false;
  copy.destroyQueued_ = false;
  copy.localPosition = src.localPosition;
  copy.localEulerAngles = src.localEulerAngles;
  copy.localScale = src.localScale;
  copy.UpdateChain();  // its parent (if any) is done: the components made below may ask
  copy.body2D_ = nullptr;
  copy.originSlot_ = copy.originGeneration_ = 0;
  copy.uiStamp_ = 0;  // kept off any tree; a tree that held it has been told
  map.Add(&src, &copy);
  for (size_t i = 0; i < src.components_.size(); ++i) {
    const Component& from = *src.components_[i];
    std::unique_ptr<Component>& slot = copy.components_[i];
    Component* made = from.type_->cloneInto(*slot, from);
    (void)slot.release();  // the same memory, a new component in it
    slot.reset(made);
    made->owner_ = &copy;
    made->ownerChain_ = copy.chain_;
    made->type_ = from.type_;
    made->enabled_ = from.enabled_;
    map.Add(&from, made);
  }
  for (size_t i = 0; i < src.children_.size(); ++i) {
    copy.children_[i]->parent_ = &copy;
    Refill(*copy.children_[i], *src.children_[i], map);
  }
}

GameObject* Scene::TakeSpare(const GameObject& original, TreeCloneMap& map) {
  if (!original.template_) return nullptr;
  TemplateSpares::Shelf* shelf = spares_.Find(original);
  if (!shelf || shelf->copies == 0) return nullptr;
  const size_t n = shelf->treeSize;
  auto first = shelf->objects.end() - static_cast<std::ptrdiff_t>(n);
  GameObject* root = first->get();
  // The template may have grown or lost parts since: then the kept copies
  // are of no use, and go.
  if (TreeSize(original) != n || !SameShape(*root, original)) {
    shelf->objects.clear();
    shelf->copies = 0;
    return nullptr;
  }
  for (auto it = first; it != shelf->objects.end(); ++it) objects_.push_back(std::move(*it));
  shelf->objects.erase(first, shelf->objects.end());
  --shelf->copies;
  root->parent_ = nullptr;
  Refill(*root, original, map);
  return root;
}

void Scene::KeepCopiesReady(const GameObject& original, int copies) {
  if (!original.template_ || copies <= 0) return;
  copies = std::min(copies, kMaxCopiesReady);
  const size_t n = TreeSize(original);
  TemplateSpares::Shelf& shelf = spares_.For(original, n);
  if (shelf.treeSize != n) {  // kept copies of an older shape of the template
    shelf.objects.clear();
    shelf.copies = 0;
    shelf.treeSize = n;
  }
  const int ready = shelf.copies + copies;
  shelf.keep = std::max(shelf.keep, ready);
  shelf.objects.reserve(static_cast<size_t>(ready) * n);
  Room one;
  CountRoom(original, one);
  for (int i = 0; i < copies; ++i) {
    // Inert like the template until a copy is taken: TakeSpare fills it in.
    TreeCloneMap map(clonePairs_);
    GameObject* copy = CloneTree(original, nullptr, map, true);
    ShelveTree(*copy, shelf);
    ++shelf.copies;
  }
  const auto times = static_cast<size_t>(copies);
  ready_.objects += one.objects * times;
  ready_.components += one.components * times;
  ready_.updaters += one.updaters * times;
  ready_.fixedUpdaters += one.fixedUpdaters * times;
  ready_.bodies += one.bodies * times;
  ready_.colliders += one.colliders * times;
  ready_.renderers += one.renderers * times;
  ready_.animators += one.animators * times;
  ready_.audioSources += one.audioSources * times;
  ready_.treeParts = std::max(ready_.treeParts, one.objects + one.components);
  if (ready_.ofType.size() < one.ofType.size()) ready_.ofType.resize(one.ofType.size());
  for (size_t t = 0; t < one.ofType.size(); ++t) ready_.ofType[t] += one.ofType[t] * times;
  if (!loading_) KeepRoomForReadyCopies();
}

void Scene::CountRoom(const GameObject& go, Room& room) const {
  ++room.objects;
  for (const auto& c : go.components_) {
    ++room.components;
    if (room.ofType.size() <= c->type_->index) room.ofType.resize(Registry::Get().Types().size());
    ++room.ofType[c->type_->index];
    room.updaters += c->type_->hasUpdate;
    room.fixedUpdaters += c->type_->hasFixedUpdate;
    room.bodies += dynamic_cast<const Rigidbody2D*>(c.get()) != nullptr;
    room.colliders += dynamic_cast<const Collider2D*>(c.get()) != nullptr;
    room.renderers += dynamic_cast<const Renderer*>(c.get()) != nullptr;
    room.animators += dynamic_cast<const Animator*>(c.get()) != nullptr;
    room.audioSources += dynamic_cast<const AudioSource*>(c.get()) != nullptr;
  }
  for (const GameObject* ch : go.children_) CountRoom(*ch, room);
}

// Room in every list a live copy joins, for the scene as loaded plus all the
// copies kept ready: the bound the scene sets on what it spawns. A frame
// destroys each object and component at most once, so the destroy queue's
// bound is all of them.
void Scene::KeepRoomForReadyCopies() {
  if (ready_.objects == 0) return;
  auto room = [](auto& list, size_t more) { list.reserve(list.size() + more); };
  room(objects_, ready_.objects);
  room(live_, ready_.components);
  room(updaters_, ready_.updaters);
  room(fixedUpdaters_, ready_.fixedUpdaters);
  room(unstarted_, ready_.components);
  room(bodies, ready_.bodies);
  room(colliders, ready_.colliders);
  room(renderers, ready_.renderers);
  room(animators, ready_.animators);
  room(audioSources, ready_.audioSources);
  if (byType_.size() < ready_.ofType.size()) SizeTypeLists(ready_.ofType.size());
  for (size_t t = 0; t < ready_.ofType.size(); ++t)
    if (ready_.ofType[t] > 0) room(byType_[t], ready_.ofType[t]);
  renderOrder.Reserve(renderers.capacity());
  destroyQueue_.reserve(objects_.capacity() + live_.capacity());
  clonePairs_.reserve(ready_.treeParts);
}

GameObject* Scene::Instantiate(const GameObject& original, Vec3 position, float rotation,
                               GameObject* parent) {
  // Position before waking, so Awake and OnEnable see where the copy is.
  bool was = loading_;
  loading_ = true;
  GameObject* root = Instantiate(original, parent);
  root->SetPosition(position);
  root->SetRotation(rotation);
  loading_ = was;
  if (!loading_) Awaken(*root);
  return root;
}

void Scene::Destroy(GameObject* object) {
  if (!object || object->destroyQueued_) return;
  object->destroyQueued_ = true;
  object->RefreshChain();
  destroyQueue_.push_back(Ref<Object>(object));
}

void Scene::Destroy(Component* component) {
  if (!component || component->destroyQueued_) return;
  component->destroyQueued_ = true;
  destroyQueue_.push_back(Ref<Object>(component));
}

void Scene::DetachComponent(Component& c) {
  if (c.enabledCalled_) {
    c.enabledCalled_ = false;
    c.OnDisable();
  }
  if (c.awoken_) c.OnDestroy();
  if (c.attached_) {
    c.Detach();
    c.attached_ = false;
    // Holes are compacted after the destroy phase; walks skip them.
    auto leave = [&](std::vector<Component*>& list) {
      auto it = std::find(list.begin(), list.end(), &c);
      if (it != list.end()) *it = nullptr;
    };
    leave(live_);
    leave(byType_[c.type_->index]);
    if (!typeHasHoles_[c.type_->index]) {
      typeHasHoles_[c.type_->index] = true;
      typesWithHoles_.push_back(c.type_->index);
    }
    if (c.type_->hasUpdate) leave(updaters_);
    if (c.type_->hasFixedUpdate) leave(fixedUpdaters_);
    if (!c.started_) leave(unstarted_);
    liveHoles_ = true;
  }
}

void Scene::DestroyNow(GameObject& object) {
  ui.tree.Touch(&object);
  ui.tree.Touch(object.parent_);
  if (TryKeep(object)) return;
  // Children first, so that no component outlives the object it hangs below.
  while (!object.children_.empty()) DestroyNow(*object.children_.back());
  for (auto& c : object.components_) DetachComponent(*c);
  if (object.parent_) ListRemove(object.parent_->children_, &object);
  object.parent_ = nullptr;
  object.RefreshChain();
  RemoveObjectRecord(&object);
}

void Scene::RemoveObjectRecord(GameObject* object) {
  auto it = std::find_if(objects_.begin(), objects_.end(),
                         [&](const auto& p) { return p.get() == object; });
  assert(it != objects_.end());
  objects_.erase(it);
}

void Scene::RunDestroys() {
  // A destroy hook may destroy more; the loop picks those up too.
  for (size_t i = 0; i < destroyQueue_.size(); ++i) {
    Object* o = destroyQueue_[i].get();
    if (!o) continue;  // went with its parent
    if (auto* go = dynamic_cast<GameObject*>(o)) {
      DestroyNow(*go);
    } else if (auto* c = dynamic_cast<Component*>(o)) {
      ui.tree.Touch(c->owner_);
      DetachComponent(*c);
      auto& list = c->owner_->components_;
      list.erase(
          std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == c; }));
    }
  }
  destroyQueue_.clear();
  if (liveHoles_) {
    for (auto* list : {&live_, &updaters_, &fixedUpdaters_, &unstarted_})
      list->erase(std::remove(list->begin(), list->end(), nullptr), list->end());
    for (uint32_t t : typesWithHoles_) {
      std::vector<Component*>& list = byType_[t];
      list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
      typeHasHoles_[t] = false;
    }
    typesWithHoles_.clear();
    liveHoles_ = false;
  }
}

void Scene::DestroyImmediateAll() {
  for (GameObject* root : Roots())
    if (!root->template_) OnDeactivated(*root);
  for (Component* c : live_)
    if (c && c->awoken_) c->OnDestroy();
  // Every component leaves, so the systems' lists end empty: emptied at
  // once, each Detach finds nothing to erase (erasing them one by one from
  // the front costs the square of the count).
  bodies.clear();
  colliders.clear();
  renderers.clear();
  animators.clear();
  audioSources.clear();
  for (Component* c : live_)
    if (c && c->attached_) {
      c->Detach();
      c->attached_ = false;
    }
  live_.clear();
  updaters_.clear();
  fixedUpdaters_.clear();
  unstarted_.clear();
  for (auto& list : byType_) list.clear();
  for (uint32_t t : typesWithHoles_) typeHasHoles_[t] = false;
  typesWithHoles_.clear();
  destroyQueue_.clear();
  tearingDown_ = true;
  ui.tree.Invalidate();
  objects_.clear();
  spares_.Clear();
  tearingDown_ = false;
}

void Scene::SizeTypeLists(size_t types) {
  byType_.resize(types);
  typeHasHoles_.resize(types);
  typesWithHoles_.reserve(types);  // each type at most once
}

void Scene::JoinLive(Component& c) {
  live_.push_back(&c);
  if (c.type_->index >= byType_.size()) SizeTypeLists(Registry::Get().Types().size());
  std::vector<Component*>& ofType = byType_[c.type_->index];
  // Room for a busy scene's worth at once, so that spawns in a run do not
  // grow the list one doubling at a time.
  if (ofType.capacity() == 0) ofType.reserve(kTypeListRoom);
  ofType.push_back(&c);
  startsPending_ = true;
  if (c.type_->hasUpdate) updaters_.push_back(&c);
  if (c.type_->hasFixedUpdate) fixedUpdaters_.push_back(&c);
  unstarted_.push_back(&c);
}

void Scene::RunFixedUpdate() {
  for (size_t i = 0, n = fixedUpdaters_.size(); i < n; ++i) {
    Component* c = fixedUpdaters_[i];
    if (c && c->started_ && !c->destroyQueued_ && c->IsActiveAndEnabled()) c->FixedUpdate();
  }
}

void Scene::RunStart() {
  // Components created by a Start wait for the next frame; those still
  // inactive or disabled stay in the list.
  if (!startsPending_) return;
  startsPending_ = false;
  const size_t n = unstarted_.size();
  size_t keep = 0;
  for (size_t i = 0; i < n; ++i) {
    Component* c = unstarted_[i];
    if (!c || c->started_) continue;
    if (c->IsActiveAndEnabled()) {
      c->started_ = true;
      c->Start();
    } else {
      unstarted_[keep++] = c;
    }
  }
  unstarted_.erase(std::move(unstarted_.begin() + static_cast<std::ptrdiff_t>(n), unstarted_.end(),
                             unstarted_.begin() + static_cast<std::ptrdiff_t>(keep)),
                   unstarted_.end());
}

void Scene::RunUpdate() {
  for (size_t i = 0, n = updaters_.size(); i < n; ++i) {
    Component* c = updaters_[i];
    if (c && c->started_ && !c->destroyQueued_ && c->IsActiveAndEnabled()) c->Update();
  }
}

void Scene::SendTriggerEnter(GameObject& self, Collider2D& other) {
  // Trigger events reach disabled components too (only the object's activity
  // gates them); an object that a handler switches off or destroys hears
  // nothing more.
  for (size_t i = 0; i < self.components_.size(); ++i) {
    if (self.IsDestroyQueued() || !self.activeInHierarchy()) return;
    Component* c = self.components_[i].get();
    if (!c->destroyQueued_) c->OnTriggerEnter2D(other);
  }
}

GameObject* Scene::Find(std::string_view n) const {
  for (const auto& o : objects_)
    if (!o->template_ && o->name == n && o->activeInHierarchy()) return o.get();
  return nullptr;
}

GameObject* Scene::FindIncludingInactive(std::string_view n) const {
  for (const auto& o : objects_)
    if (!o->template_ && o->name == n) return o.get();
  return nullptr;
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
  for (const auto& o : objects_)
    if (!o->template_ && o->tag == tag && o->activeInHierarchy()) return o.get();
  return nullptr;
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (const auto& o : objects_)
    if (!o->template_ && o->tag == tag && o->activeInHierarchy()) out.push_back(o.get());
  return out;
}

size_t Scene::CountWithTag(std::string_view tag) const {
  size_t n = 0;
  for (const auto& o : objects_)
    if (!o->template_ && o->tag == tag && o->activeInHierarchy()) ++n;
  return n;
}

}  // namespace groove
