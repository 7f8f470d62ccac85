// Input state and its registration.
#include "freefall/InputManager.h"

#include "run/MyGameManager.h"

namespace groove {

void InputManager::Describe(Schema<InputManager>& s) {
  s.Field("nubi", &InputManager::nubi).Field("gameManager", &InputManager::gameManager);
}

GROOVE_COMPONENT(InputManager)

}  // namespace groove
