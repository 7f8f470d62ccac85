// Button fields and clicks.
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/DrawList.h"
#include "engine/ui/UISystem.h"

namespace groove {

// Runs a button's list of named operations and checks that list beforehand. Click() invokes the
// entries in order and does not look at interactable, so that test belongs to the caller.
void Button::Describe(Schema<Button>& s) {
  s.Field("interactable", &Button::interactable)
      .Field("disabledSprite", &Button::disabledSprite)
      .Field("onClick", &Button::onClick)
      .Field("color", &Button::color)
      .Field("raycastTarget", &Button::raycastTarget)
      .Private("pressed", &Button::pressed)
      .Op("Click", &Button::Click);
}

GROOVE_COMPONENT(Button)

void Button::Click() {
  // By index and size each time: a called operation may change the list.
  for (size_t i = 0; i < onClick.size(); ++i) onClick[i].Invoke(runtime().log);
}

void Button::Validate() {
  for (size_t i = 0; i < onClick.size(); ++i) {
    try {
      onClick[i].Check(false);
    } catch (const LoadError& e) {
      // Adds the object's name and the entry's index, counted from 0, to the error; the first bad
      // entry ends the check.
      throw LoadError("button \"" + gameObject().name + "\": onClick[" + std::to_string(i) +
                      "]: " + e.what());
    }
  }
}

}  // namespace groove
