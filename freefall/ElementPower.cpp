// Pickup icon, movement and clean-up.
#include "freefall/ElementPower.h"

#include "engine/Physics2D.h"
#include "engine/Random.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "freefall/InputManager.h"

namespace groove {

void ElementPower::Describe(Schema<ElementPower>& s) {
  s.Private("id", &ElementPower::id)
      .Field("rb", &ElementPower::rb)
      .Field("speed", &ElementPower::speed)
      .Field("mySpriteRenderer", &ElementPower::mySpriteRenderer)
      .Field("elementIcons", &ElementPower::elementIcons)
      .Private("inputManager", &ElementPower::inputManager);
}

void ElementPower::Validate() {
  if (elementIcons.empty()) throw LoadError("elementIcons: needs at least one icon to draw from");
}

void ElementPower::Start() {
  if (!elementIcons.empty()) {
    id = random().Range(0, static_cast<int>(elementIcons.size()));
    if (mySpriteRenderer) mySpriteRenderer->sprite = elementIcons[static_cast<size_t>(id)];
  }
  inputManager = scene().FindObjectOfType<InputManager>();
  if (rb) rb->velocity = {0, speed};
}

void ElementPower::Update() {
  if (!rb) return;
  const bool swipingDown = inputManager && inputManager->currentGestureV == "down";
  rb->velocity = {0, swipingDown ? -speed : speed};
}

void ElementPower::OnBecameInvisible() {
  scene().Destroy(&gameObject());
}

GROOVE_COMPONENT(ElementPower)

}  // namespace groove
