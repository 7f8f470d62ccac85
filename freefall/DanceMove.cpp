// Pickup icon, movement and clean-up.
#include "freefall/DanceMove.h"

#include "engine/Physics2D.h"
#include "engine/Random.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "freefall/InputManager.h"

namespace groove {

void DanceMove::Describe(Schema<DanceMove>& s) {
  s.Private("id", &DanceMove::id)
      .Field("rb", &DanceMove::rb)
      .Field("speed", &DanceMove::speed)
      .Field("mySpriteRenderer", &DanceMove::mySpriteRenderer)
      .Field("danceMovesIcons", &DanceMove::danceMovesIcons)
      .Private("inputManager", &DanceMove::inputManager);
}

void DanceMove::Validate() {
  if (danceMovesIcons.empty())
    throw LoadError("danceMovesIcons: needs at least one icon to draw from");
}

void DanceMove::Start() {
  if (!danceMovesIcons.empty()) {
    id = random().Range(0, static_cast<int>(danceMovesIcons.size()));
    if (mySpriteRenderer) mySpriteRenderer->sprite = danceMovesIcons[static_cast<size_t>(id)];
  }
  inputManager = scene().FindObjectOfType<InputManager>();
  if (rb) rb->velocity = {0, speed};
}

void DanceMove::Update() {
  if (!rb) return;
  const bool swipingDown = inputManager && inputManager->currentGestureV == "down";
  rb->velocity = {0, swipingDown ? -speed : speed};
}

void DanceMove::OnBecameInvisible() {
  scene().Destroy(&gameObject());
}

GROOVE_COMPONENT(DanceMove)

}  // namespace groove
