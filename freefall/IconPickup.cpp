// Pickup icon, movement and clean-up.
#include "freefall/IconPickup.h"

#include <string>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "freefall/InputManager.h"

namespace groove {

// Called from each pickup's Validate with its own field name, so the load error says which list is
// empty.
void IconPickup::ValidateIcons(const char* iconsName) const {
  if (Icons().empty())
    throw LoadError(std::string(iconsName) + ": needs at least one icon to draw from");
}

void IconPickup::Start() {
  const std::vector<Sprite>& icons = Icons();
  if (!icons.empty()) {
    // The id doubles as the index into the list, so reordering the icons changes which picture an
    // id means.
    id = random().Range(0, static_cast<int>(icons.size()));
    if (mySpriteRenderer) mySpriteRenderer->sprite = icons[static_cast<size_t>(id)];
  }
  inputManager = scene().FindObjectOfType<InputManager>();
  if (rb) rb->velocity = {0, speed};
}

// Velocity is rewritten every frame, so a push from elsewhere does not last.
void IconPickup::Update() {
  if (!rb) return;
  const bool swipingDown = inputManager && inputManager->currentGestureV == "down";
  rb->velocity = {0, swipingDown ? -speed : speed};
}

void IconPickup::OnBecameInvisible() {
  scene().Destroy(&gameObject());
}

}  // namespace groove
