// The tuning panel: slides in from the left edge of the game scene and lets
// a designer change the heroine's swipe threshold and movement speed while
// playing, and switch the two standalone spawners on and off. Debug builds
// only: a release build hides the whole panel when the scene starts.
#pragma once

#include <limits>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace groove {

class Animator;
class InputManager;
class Slider;
class Text;

class DevTools final : public Component {
 public:
  static void Describe(Schema<DevTools>& s);

#ifdef NDEBUG
  static constexpr bool kAvailable = false;
#else
  static constexpr bool kAvailable = true;
#endif
  // Set by a host for a session that records or replays: the panel is then
  // off from the scene's start as in a release build, so that a recording
  // plays the same in every build.
  static inline bool offForRecordings = false;

  Ref<Animator> panelAnimator;  // "State" 1 slides the panel in, 2 out
  Ref<InputManager> inputManager;
  Ref<Slider> hSensibilitySlider;
  Ref<Slider> speedSlider;
  Ref<Text> sensibilityText;
  Ref<Text> speedText;
  // The standalone spawners, off until the panel switches them on, so that
  // a debug build plays like a release one unless a designer asks.
  Ref<GameObject> spawners;
  Ref<Text> spawnersText;

  void Awake() override;
  void Start() override;
  void Update() override;

  void PanelAnimationManagement();
  void HsensibilityManagement();
  void SpeedManagement();
  void SpawnersManagement();

 private:
  void ShowSpawnersState();
  bool open = false;
  // The values the labels show; NaN until first written.
  float shownSensibility_ = std::numeric_limits<float>::quiet_NaN();
  float shownSpeed_ = std::numeric_limits<float>::quiet_NaN();
};

}  // namespace groove
