// Tuning panel: slide in and out, sliders onto the input manager.
#include "freefall/DevTools.h"

#include "engine/anim/Animator.h"
#include "engine/core/FloatText.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "freefall/InputManager.h"

namespace groove {

void DevTools::Describe(Schema<DevTools>& s) {
  s.Field("panelAnimator", &DevTools::panelAnimator)
      .Private("open", &DevTools::open)
      .Field("inputManager", &DevTools::inputManager)
      .Field("hSensibilitySlider", &DevTools::hSensibilitySlider)
      .Field("speedSlider", &DevTools::speedSlider)
      .Field("sensibilityText", &DevTools::sensibilityText)
      .Field("speedText", &DevTools::speedText)
      .Field("spawners", &DevTools::spawners)
      .Field("spawnersText", &DevTools::spawnersText);
  s.Op("PanelAnimationManagement", &DevTools::PanelAnimationManagement)
      .Op("HsensibilityManagement", &DevTools::HsensibilityManagement)
      .Op("SpeedManagement", &DevTools::SpeedManagement)
      .Op("SpawnersManagement", &DevTools::SpawnersManagement);
}

void DevTools::Awake() {
  if (!kAvailable || offForRecordings) gameObject().SetActive(false);
}

// The sliders take their values from the input manager, which works out its swipe threshold in
// Awake, so this waits for Start. A screen 1080 wide gives 1080 / 240 * 3 = 12.
void DevTools::Start() {
  if (InputManager* in = inputManager.get()) {
    if (Slider* h = hSensibilitySlider.get()) h->value = in->gestureSensibilityH;
    if (Slider* v = speedSlider.get()) v->value = in->movementSpeed;
  }
  // Called directly so that both labels are filled at once, after the sliders have been set.
  Update();
  ShowSpawnersState();
}

void DevTools::Update() {
  // Written only when the value moved: formatting every frame would cost
  // more than the rest of the panel, and a new text rebuilds what it shows.
  auto show = [](Text* label, const Slider* slider, float& shown) {
    // NaN compares unequal to everything, itself included, so the first call gets past this test
    // whatever the slider holds.
    if (!label || !slider || slider->value == shown) return;
    shown = slider->value;
    char buf[32];
    label->text.assign(buf, FloatText::Write(buf, shown));
  };
  show(sensibilityText.get(), hSensibilitySlider.get(), shownSensibility_);
  show(speedText.get(), speedSlider.get(), shownSpeed_);
}

// The flag flips even without an animator. It starts false, so the first call slides the panel in.
void DevTools::PanelAnimationManagement() {
  Animator* a = panelAnimator.get();
  if (open) {
    if (a) a->SetInteger("State", 2);
    open = false;
  } else {
    if (a) a->SetInteger("State", 1);
    open = true;
  }
}

// Replaces the threshold derived from the screen width.
void DevTools::HsensibilityManagement() {
  if (inputManager && hSensibilitySlider)
    inputManager->gestureSensibilityH = hSensibilitySlider->value;
}

// In drag mode this value multiplies the finger's travel; in swipe mode it is the step per frame.
void DevTools::SpeedManagement() {
  if (inputManager && speedSlider) inputManager->movementSpeed = speedSlider->value;
}

void DevTools::SpawnersManagement() {
  if (GameObject* s = spawners.get()) s->SetActive(!s->activeSelf());
  ShowSpawnersState();
}

// Reads the object's own active flag instead of keeping a copy, so the label follows the real
// state; with no spawners set it says OFF.
void DevTools::ShowSpawnersState() {
  if (Text* label = spawnersText.get())
    label->text = spawners && spawners->activeSelf() ? "EXTRA SPAWNERS: ON" : "EXTRA SPAWNERS: OFF";
}

GROOVE_COMPONENT(DevTools)

}  // namespace groove
