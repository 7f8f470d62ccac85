// The transition overlay's end.
#include "front/TransitionScript.h"

namespace groove {

// Deactivates the referenced overlay object through the operation registered as TurnOff; with an
// empty reference the call does nothing.
void TransitionScript::Describe(Schema<TransitionScript>& s) {
  s.Field("transition", &TransitionScript::transition).Op("TurnOff", &TransitionScript::TurnOff);
}

void TransitionScript::TurnOff() {
  if (transition) transition->SetActive(false);
}

GROOVE_COMPONENT(TransitionScript)

}  // namespace groove
