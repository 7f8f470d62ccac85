// Animators: a controller asset (states, integer parameters, transitions)
// playing clips that animate transforms, colours, sprites and active flags
// and fire events that call operations by name. Rules and file formats are
// in docs/animation-formats.md.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"

namespace groove {

class Scene;
struct Time;

class Animator final : public Component {
 public:
  static void Describe(Schema<Animator>& s);
  Animator() = default;
  Animator(const Animator& o);                    // a copy starts over in the default state
  Animator& operator=(const Animator&) = delete;  // RefillFrom is the in-place copy
  // Becomes such a copy of o in place, keeping its own buffers (a kept copy
  // of a template made again; see TemplateSpares.h).
  void RefillFrom(const Animator& o);

  std::string controller;     // path of the controller asset under assets/
  bool unscaledTime = false;  // update on real time (for things that run while time stands still)
  float speed = 1;

  // The state already playing continues; an unknown state is logged and ignored.
  void Play(const std::string& state);
  // Unknown names are logged. Transitions are checked in AdvanceAll, not here.
  void SetInteger(const std::string& name, int value);
  int GetInteger(const std::string& name) const;  // 0 (and a log line) for unknown names
  const std::string& CurrentStateName() const;    // "" before a controller is loaded
  bool IsInState(std::string_view state) const { return state_ == state; }
  bool HasState(std::string_view state) const;
  // Time in the current state over the clip's length: 0..1 for a clip that
  // holds its last frame, growing past 1 (one per lap) for a looping one.
  float normalizedTime() const { return normalizedTime_; }
  float stateTime() const { return static_cast<float>(stateTime_); }  // seconds into the lap
  bool IsFinished() const;  // a non-looping state reached its end
  // Back to the default state with default parameters, from its first frame.
  void Rebind();
  const AnimatorController* Controller() const { return asset_.get(); }

  // Loads the controller and its clips and checks them against this object:
  // curve paths, the components colour and sprite curves need, event ops.
  void Validate() override;
  void OnDisable() override;

  static void AdvanceAll(Scene& scene, const Time& time);

  void Attach() override;
  void Detach() override;

 private:
  struct Binding {
    const AnimationClip::Curve* curve = nullptr;
    Ref<GameObject> object;
    Ref<Component> component;  // colour and sprite curves; the RectTransform of UI objects
    enum class Kind { Transform, RectTarget, SpriteRendererTarget, UIElementTarget, Active };
    Kind kind = Kind::Transform;
    // The curve's property, and for a curve of one key (and at most one
    // calm key) that key's value, which it gives at any time: most of a
    // pose's curves hold a part still, and posing reads neither the curve
    // nor its keys for them.
    AnimationClip::Property property = AnimationClip::Property::PositionX;
    bool single = false;
    float keyValue = 0, calmValue = 0;
  };

  bool EnsureLoaded();  // for animators added in code; logs instead of throwing
  void LoadAsset();     // throws LoadError
  void CheckAgainstObject() const;
  void EnterState(int index);
  void ResetParameters();
  void Bind();
  // Room in every sprite a curve of the controller's clips sets, for the
  // longest name it sets: entering states and posing then never allocate.
  // Done at the first binding, once the animator sits on its object.
  void KeepRoomForSprites();
  void CheckTransitions();
  void Step(double dt);
  bool FireEvents(const AnimationClip& clip, double from, double to, bool inclusive);
  void ApplyPose(float t);
  bool StillRunning(unsigned serial) const;

  std::shared_ptr<const AnimatorController> asset_;
  std::string loadedFrom_;
  bool loadFailed_ = false;
  int stateIndex_ = -1;
  std::string state_;  // the name of stateIndex_, for the runner
  std::vector<int> parameters_;
  double stateTime_ = 0;  // seconds into the current lap
  int laps_ = 0;
  float normalizedTime_ = 0;
  bool startPending_ = false;  // events at time 0 of the state are still due
  bool bound_ = false;
  bool roomKept_ = false;     // KeepRoomForSprites ran for this controller
  unsigned stateSerial_ = 0;  // goes up at every state start, so events can tell
  std::vector<Binding> bindings_;
};

}  // namespace groove
