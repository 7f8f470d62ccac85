// Dance move slots registration.
#include "dance/DanceMovesPanel.h"

namespace groove {

void DanceMovesPanel::Describe(Schema<DanceMovesPanel>& s) {
  s.Private("danceMoveIDSlot1", &DanceMovesPanel::danceMoveIDSlot1)
      .Private("danceMoveIDSlot2", &DanceMovesPanel::danceMoveIDSlot2)
      .Private("isSlot1Used", &DanceMovesPanel::isSlot1Used)
      .Private("isSlot2Used", &DanceMovesPanel::isSlot2Used);
}

GROOVE_COMPONENT(DanceMovesPanel)

}  // namespace groove
