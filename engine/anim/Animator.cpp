// Animator playback: state changes, transitions, curve application and
// event dispatch. Nothing here allocates once a controller is loaded: curve
// targets are resolved when a state starts, into a buffer sized at load.
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIElement.h"

namespace groove {

namespace {

// A looping clip far shorter than a frame would otherwise lap without end
// under a huge speed; past this many laps in one step the rest are skipped.
constexpr int kMaxLapsPerStep = 1000;

using Property = AnimationClip::Property;

// Depends on the four colour properties standing together in the enum, from ColorR to ColorA.
bool IsColour(Property p) {
  return p >= Property::ColorR && p <= Property::ColorA;
}

// The component a colour or sprite curve writes to, or null.
Component* CurveComponent(const GameObject& go, const AnimationClip::Curve& curve, bool& isSprite) {
  // The first fit in component order wins, unless the curve names a type. isSprite is left alone
  // when nothing fits, so callers set it to false first.
  for (const auto& owned : go.components()) {
    Component* c = owned.get();
    if (!curve.component.empty() && c->Type().name != curve.component) continue;
    if (dynamic_cast<SpriteRenderer*>(c)) {
      isSprite = true;
      return c;
    }
    // A sprite curve needs an Image, while a colour curve can take any UIElement, a Text included,
    // since color lives in the base class.
    if (curve.property == Property::Sprite ? dynamic_cast<Image*>(c) != nullptr
                                           : dynamic_cast<UIElement*>(c) != nullptr) {
      isSprite = false;
      return c;
    }
  }
  return nullptr;
}

}  // namespace

// Play and Rebind are registered as operations, so a clip event can call them by name on its own
// animator in the middle of a step. FireEvents has to allow for that.
void Animator::Describe(Schema<Animator>& s) {
  s.Field("controller", &Animator::controller)
      .Field("unscaledTime", &Animator::unscaledTime)
      .Field("speed", &Animator::speed)
      .Private("state", &Animator::state_)
      .Private("stateTime", &Animator::stateTime_)
      .Private("normalizedTime", &Animator::normalizedTime_)
      .Private("laps", &Animator::laps_)
      .Private("parameters", &Animator::parameters_)
      .Op("Play", &Animator::Play)
      .Op("Rebind", &Animator::Rebind);
}
GROOVE_COMPONENT(Animator)

Animator::Animator(const Animator& o)
    : Component(o),
      controller(o.controller),
      unscaledTime(o.unscaledTime),
      speed(o.speed),
      asset_(o.asset_),
      loadedFrom_(o.loadedFrom_),
      loadFailed_(o.loadFailed_) {
  // The copy shares the loaded controller but not the playback: it begins in the default state
  // with default parameters. Buffer capacity is not copied along, so it is reserved again.
  if (asset_) {
    state_.reserve(asset_->longestStateName);
    bindings_.reserve(asset_->mostCurves);
    Rebind();
  }
}

// Brings an existing animator to the state a fresh copy would have, while its string and vector
// keep their room. The playback fields are cleared by hand because Rebind runs only when there is
// an asset.
void Animator::RefillFrom(const Animator& o) {
  controller = o.controller;
  unscaledTime = o.unscaledTime;
  speed = o.speed;
  asset_ = o.asset_;
  loadedFrom_ = o.loadedFrom_;
  loadFailed_ = o.loadFailed_;
  stateIndex_ = -1;
  state_.clear();
  parameters_.clear();
  stateTime_ = 0;
  laps_ = 0;
  normalizedTime_ = 0;
  startPending_ = false;
  bound_ = false;
  bindings_.clear();
  if (asset_) {
    state_.reserve(asset_->longestStateName);
    bindings_.reserve(asset_->mostCurves);
    Rebind();
  }
}

// Loads whatever controller names now and starts it from its default state. If loading throws, the
// old asset_ is still in place; EnsureLoaded is the caller that drops it. The reserves cover the
// longest state name and the largest clip, so later state changes need no allocation.
void Animator::LoadAsset() {
  if (controller.empty()) throw LoadError("an Animator needs a \"controller\"");
  asset_ = AnimatorController::Load(runtime().assets(), controller);
  loadedFrom_ = controller;
  loadFailed_ = false;
  state_.reserve(asset_->longestStateName);
  bindings_.reserve(asset_->mostCurves);
  Rebind();
}

// Called every frame, so it remembers the name that failed: a broken controller is logged once,
// not on each frame. Setting controller to another name makes the next call try again.
bool Animator::EnsureLoaded() {
  if (asset_ && loadedFrom_ == controller) return true;
  if (loadFailed_ && loadedFrom_ == controller) return false;
  try {
    LoadAsset();
    return true;
  } catch (const LoadError& e) {
    // The previous controller is dropped as well, so the animator stops instead of playing on with
    // clips it no longer names. IsFinished and HasState then report false.
    asset_.reset();
    stateIndex_ = -1;
    state_.clear();
    loadFailed_ = true;
    loadedFrom_ = controller;
    log().Write("Animator on \"" + gameObject().name + "\": " + e.what());
    return false;
  }
}

// Unlike EnsureLoaded this lets LoadError out, so the caller learns of a bad controller or a clip
// that does not fit the object.
void Animator::Validate() {
  LoadAsset();
  CheckAgainstObject();
}

// Goes through the clips of all states, not just the default one. During playback a missing child
// or component is skipped without a message, so this is where such a mistake is reported.
void Animator::CheckAgainstObject() const {
  GameObject& self = gameObject();
  for (const auto& st : asset_->states) {
    const AnimationClip& clip = *st.clip;
    for (size_t i = 0; i < clip.curves.size(); ++i) {
      const auto& curve = clip.curves[i];
      std::string where = clip.file + ": curve " + std::to_string(i) + " (" +
                          AnimationClip::PropertyName(curve.property) + "): ";
      GameObject* target = curve.path.empty() ? &self : self.FindChild(curve.path);
      if (!target)
        throw LoadError(where + "no child \"" + curve.path + "\" below \"" + self.name + "\"");
      bool isSprite = false;
      if ((IsColour(curve.property) || curve.property == Property::Sprite) &&
          !CurveComponent(*target, curve, isSprite)) {
        std::string wanted = curve.property == Property::Sprite ? "SpriteRenderer or Image"
                                                                : "SpriteRenderer, Image or Text";
        if (!curve.component.empty()) wanted += " of type " + curve.component;
        throw LoadError(where + "\"" + target->name + "\" has no " + wanted);
      }
    }
    for (const auto& ev : clip.events) {
      bool found = false;
      // Events go to components on the animator's own object, never to the children that curves
      // may reach, so only those are searched.
      for (const auto& c : self.components())
        if (c->Type().FindOp(ev.op)) found = true;
      if (!found)
        throw LoadError(clip.file + ": event \"" + ev.op + "\" at " + std::to_string(ev.time) +
                        " s: no component on \"" + self.name + "\" has that operation");
    }
  }
}

// Slot i holds the value of the controller's parameter i; transitions, SetInteger and GetInteger
// index by that. The resize matters when another controller has a different number of them.
void Animator::ResetParameters() {
  parameters_.resize(asset_->parameters.size());
  for (size_t i = 0; i < parameters_.size(); ++i)
    parameters_[i] = asset_->parameters[i].defaultValue;
}

void Animator::Rebind() {
  if (!asset_) return;
  ResetParameters();
  roomKept_ = false;
  EnterState(asset_->defaultState);
}

void Animator::KeepRoomForSprites() {
  GameObject& self = gameObject();
  for (const auto& st : asset_->states)
    for (const auto& curve : st.clip->curves) {
      if (curve.property != Property::Sprite) continue;
      GameObject* target = curve.path.empty() ? &self : self.FindChild(curve.path);
      bool isSprite = false;
      Component* c = target ? CurveComponent(*target, curve, isSprite) : nullptr;
      if (!c) continue;
      Sprite& sprite =
          isSprite ? static_cast<SpriteRenderer*>(c)->sprite : static_cast<Image*>(c)->sprite;
      for (const Sprite& want : curve.sprites) sprite.name.reserve(want.name.size());
    }
}

// Needs a valid index into the loaded controller's states. Targets are not looked up here but at
// the next Step, which startPending_ also tells to include events at time 0. The serial goes up
// even when Rebind enters the state already playing, so event or pose code still running notices
// the restart.
void Animator::EnterState(int index) {
  stateIndex_ = index;
  state_.assign(asset_->states[static_cast<size_t>(index)].name);
  stateTime_ = 0;
  laps_ = 0;
  normalizedTime_ = 0;
  startPending_ = true;
  bound_ = false;
  ++stateSerial_;
}

void Animator::OnDisable() {
  // A switched-off animator starts over, so a panel's intro plays again each
  // time it is shown. What is played or set while it is off is kept for when
  // it wakes.
  Rebind();
}

void Animator::Play(const std::string& state) {
  if (!EnsureLoaded()) {
    log().Write("Animator on \"" + gameObject().name + "\": cannot play \"" + state +
                "\" without a controller");
    return;
  }
  int i = asset_->FindState(state);
  if (i < 0) {
    log().Write("Animator on \"" + gameObject().name + "\": no state \"" + state + "\" in " +
                asset_->file);
    return;
  }
  // Asking for the current state changes nothing: its clip carries on, or stays at its end,
  // instead of starting over.
  if (i != stateIndex_) EnterState(i);
}

// Loads the controller if needed, so a value can be set before the first frame. It is only stored
// here; transitions see it at the next AdvanceAll, and it stays set after one has been taken.
void Animator::SetInteger(const std::string& name, int value) {
  int i = EnsureLoaded() ? asset_->FindParameter(name) : -1;
  if (i < 0) {
    log().Write("Animator on \"" + gameObject().name + "\": no parameter \"" + name + "\"");
    return;
  }
  parameters_[static_cast<size_t>(i)] = value;
}

// Being const, it does not load the controller: before the first load it logs and returns 0.
int Animator::GetInteger(const std::string& name) const {
  int i = asset_ ? asset_->FindParameter(name) : -1;
  if (i < 0) {
    log().Write("Animator on \"" + gameObject().name + "\": no parameter \"" + name + "\"");
    return 0;
  }
  return parameters_[static_cast<size_t>(i)];
}

const std::string& Animator::CurrentStateName() const {
  return state_;
}

bool Animator::HasState(std::string_view state) const {
  return asset_ && asset_->FindState(state) >= 0;
}

bool Animator::IsFinished() const {
  if (!asset_ || stateIndex_ < 0) return false;
  const auto& st = asset_->states[static_cast<size_t>(stateIndex_)];
  // Step clamps a non-looping state's time to exactly the clip length, so the comparison is
  // reliable. A clip of length 0 counts as finished from the moment it is entered.
  return !st.loop && stateTime_ >= st.clip->length;
}

// List order is priority, and at most one transition is taken per call. A match that leads to the
// current state still ends the search, so it holds back those listed after it.
void Animator::CheckTransitions() {
  for (const auto& t : asset_->transitions) {
    if (t.from != AnimatorController::kAnyState && t.from != stateIndex_) continue;
    if (t.parameter >= 0 && parameters_[static_cast<size_t>(t.parameter)] != t.equals) continue;
    // A looping state never counts as finished, so for it the end means at least one completed
    // lap.
    if (t.atEnd && !IsFinished() && laps_ == 0) continue;
    // Taken; into the state already playing it changes nothing.
    if (t.to != stateIndex_) EnterState(t.to);
    return;
  }
}

void Animator::Bind() {
  if (!roomKept_) KeepRoomForSprites();
  roomKept_ = true;
  bindings_.clear();  // capacity was reserved for the largest clip at load
  const AnimationClip& clip = *asset_->states[static_cast<size_t>(stateIndex_)].clip;
  GameObject& self = gameObject();
  for (const auto& curve : clip.curves) {
    Binding b;
    b.curve = &curve;
    b.property = curve.property;
    if (curve.keys.size() == 1 && curve.calmKeys.size() <= 1) {
      b.single = true;
      b.keyValue = curve.keys.front().value;
      b.calmValue = curve.calmKeys.empty() ? b.keyValue : curve.calmKeys.front().value;
    }
    GameObject* target = curve.path.empty() ? &self : self.FindChild(curve.path);
    b.object = target;
    if (curve.property == Property::Active) {
      b.kind = Binding::Kind::Active;
    } else if (IsColour(curve.property) || curve.property == Property::Sprite) {
      bool isSprite = false;
      b.component = target ? CurveComponent(*target, curve, isSprite) : nullptr;
      b.kind = isSprite ? Binding::Kind::SpriteRendererTarget : Binding::Kind::UIElementTarget;
    } else if (RectTransform* rect = target ? target->GetComponent<RectTransform>() : nullptr) {
      // Layout places UI objects from their rect every frame, so their
      // curves move the rect rather than the transform it overwrites.
      if (curve.property != Property::PositionZ) {
        b.kind = Binding::Kind::RectTarget;
        b.component = rect;
      }
    }
    bindings_.push_back(b);
  }
  bound_ = true;
}

// True if the state seen when serial was read is still the one playing. The serial catches Play
// and Rebind; the other tests catch a handler that disabled or destroyed this animator.
bool Animator::StillRunning(unsigned serial) const {
  return serial == stateSerial_ && IsActiveAndEnabled() && !IsDestroyQueued();
}

// Fires events after from and up to and including to, plus those exactly at from when inclusive.
// Steps 0 to 0.5 and 0.5 to 1 therefore fire an event at 0.5 once, in the first. False means a
// handler ended this run of the state, and the caller must not touch time or pose any more.
bool Animator::FireEvents(const AnimationClip& clip, double from, double to, bool inclusive) {
  unsigned serial = stateSerial_;
  GameObject& self = gameObject();
  for (const auto& ev : clip.events) {
    double t = ev.time;
    if (t < from || (t == from && !inclusive)) continue;
    if (t > to) break;
    // By index: a handler may add components to this object.
    for (size_t i = 0; i < self.components().size(); ++i) {
      // Tested before each component, so once one handler changes the state the remaining
      // components no longer get the old state's event.
      if (!StillRunning(serial)) return false;
      Component* c = self.components()[i].get();
      if (c->IsDestroyQueued()) continue;
      if (const OpInfo* op = c->Type().FindOp(ev.op)) op->call(*c, ev.arg);
    }
    if (!StillRunning(serial)) return false;
  }
  return true;
}

void Animator::ApplyPose(float t) {
  unsigned serial = stateSerial_;
  const bool calm = runtime().accessibility.reducedMotion;
  for (const Binding& b : bindings_) {
    GameObject* go = b.object.get();
    if (!go) continue;  // the child went away since the state started
    float v = b.single ? (calm ? b.calmValue : b.keyValue) : b.curve->Evaluate(t, calm);
    Color* colour = nullptr;
    if (IsColour(b.property)) {
      Component* c = b.component.get();
      if (!c) continue;
      colour = b.kind == Binding::Kind::SpriteRendererTarget
                   ? &static_cast<SpriteRenderer*>(c)->color
                   : &static_cast<UIElement*>(c)->color;
    }
    if (b.kind == Binding::Kind::RectTarget) {
      auto* rect = static_cast<RectTransform*>(b.component.get());
      if (!rect) continue;
      switch (b.property) {
        case Property::PositionX:
          rect->anchoredPosition.x = v;
          break;
        case Property::PositionY:
          rect->anchoredPosition.y = v;
          break;
        case Property::Rotation:
          rect->localRotation = v;
          break;
        case Property::ScaleX:
          rect->localScale.x = v;
          break;
        case Property::ScaleY:
          rect->localScale.y = v;
          break;
        default:
          break;
      }
      continue;
    }
    switch (b.property) {
      case Property::PositionX:
        go->localPosition.x = v;
        break;
      case Property::PositionY:
        go->localPosition.y = v;
        break;
      case Property::PositionZ:
        go->localPosition.z = v;
        break;
      case Property::Rotation:
        go->localEulerAngles.z = v;
        break;
      case Property::ScaleX:
        go->localScale.x = v;
        break;
      case Property::ScaleY:
        go->localScale.y = v;
        break;
      case Property::ColorR:
        colour->r = v;
        break;
      case Property::ColorG:
        colour->g = v;
        break;
      case Property::ColorB:
        colour->b = v;
        break;
      case Property::ColorA:
        colour->a = v;
        break;
      case Property::Sprite: {
        Component* c = b.component.get();
        if (!c) break;
        Sprite& s = b.kind == Binding::Kind::SpriteRendererTarget
                        ? static_cast<SpriteRenderer*>(c)->sprite
                        : static_cast<Image*>(c)->sprite;
        const Sprite& want = b.curve->sprites[static_cast<size_t>(v)];
        // A new name drops the old one's id (the renderer finds the new
        // sprite's size by it); the name keeps its room.
        if (s.name != want.name) {
          s.name = want.name;
          s.id = 0;
        }
        break;
      }
      case Property::Active: {
        bool on = v > 0.5f;
        if (go->activeSelf() == on) break;
        go->SetActive(on);
        // Its OnEnable/OnDisable hooks may have switched us off or changed state.
        if (!StillRunning(serial)) return;
        break;
      }
    }
  }
}

// Advances the current state by dt seconds: time first, then the events passed, then the pose.
// Needs a loaded controller and a valid stateIndex_, which AdvanceAll ensures through
// EnsureLoaded.
void Animator::Step(double dt) {
  // Held for the step: a handler that points us at another controller must
  // not free the clip we are walking.
  std::shared_ptr<const AnimatorController> asset = asset_;
  const auto& st = asset->states[static_cast<size_t>(stateIndex_)];
  const AnimationClip& clip = *st.clip;
  if (!bound_) Bind();
  unsigned serial = stateSerial_;
  // Read and cleared before events fire. A handler that enters a new state sets startPending_
  // again, and clearing it afterwards would lose that state's events at time 0.
  bool inclusive = startPending_;
  startPending_ = false;
  const double length = clip.length;
  // A negative speed holds the clip where it is; it does not play backwards.
  dt = std::max(0.0, dt);

  if (!st.loop) {
    double from = stateTime_;
    // Stops at the end: at 0.9 of a 1 s clip a dt of 0.3 gives 1.0. Later steps run from 1.0 to
    // 1.0 without the start included, so end events do not fire again.
    stateTime_ = std::min(length, from + dt);
    normalizedTime_ = length > 0 ? static_cast<float>(stateTime_ / length) : 1.f;
    if (!FireEvents(clip, from, stateTime_, inclusive)) return;
  } else {
    double from = stateTime_, remaining = dt;
    // Each pass covers the rest of one lap. At 0.8 of a 1 s clip with dt 0.5, the first pass fires
    // events after 0.8 up to 1 and counts a lap; the second fires 0 to 0.3, leaving
    // normalizedTime_ at laps_ + 0.3.
    for (int wraps = 0;;) {
      double to = from + remaining;
      if (to < length) {
        stateTime_ = to;
        normalizedTime_ = static_cast<float>(laps_ + to / length);
        if (!FireEvents(clip, from, to, inclusive)) return;
        break;
      }
      // Set before the lap's last events fire, so their handlers already see the new lap. Landing
      // exactly on the end also comes through here and leaves the time at 0.
      stateTime_ = 0;
      ++laps_;
      normalizedTime_ = static_cast<float>(laps_);
      if (!FireEvents(clip, from, length, inclusive)) return;
      remaining = to - length;
      from = 0;
      inclusive = true;  // time 0 of the next lap is due now
      if (++wraps == kMaxLapsPerStep) {
        // Skipped laps are counted but fire no events. With 4.5 lengths left, laps_ rises by 4 and
        // half a length remains, which the next pass finishes.
        double skipped = std::floor(remaining / length);
        laps_ += static_cast<int>(skipped);
        remaining -= skipped * length;
      }
    }
  }
  if (serial == stateSerial_) ApplyPose(static_cast<float>(stateTime_));
}

void Animator::AdvanceAll(Scene& scene, const Time& time) {
  // Handlers may create animators (they start next frame); removals wait
  // for the destroy phase, so indices stay valid.
  for (size_t i = 0, n = scene.animators.size(); i < n && i < scene.animators.size(); ++i) {
    Animator* a = scene.animators[i];
    // EnsureLoaded comes last, so an animator that is off does not load its controller here.
    if (!a->IsActiveAndEnabled() || a->IsDestroyQueued() || !a->EnsureLoaded()) continue;
    a->CheckTransitions();
    // Read after the transitions, so a state entered just now gets its first step this frame and
    // at its own speed.
    const auto& st = a->asset_->states[static_cast<size_t>(a->stateIndex_)];
    double dt = static_cast<double>(a->unscaledTime ? time.unscaledDeltaTime : time.deltaTime) *
                a->speed * st.speed;
    a->Step(dt);
  }
}

// AdvanceAll walks this list of plain pointers, so an animator must be taken out in Detach before
// it goes away.
void Animator::Attach() {
  scene().animators.push_back(this);
}
void Animator::Detach() {
  ListRemove(scene().animators, this);
}

}  // namespace groove
