// The HUD's dance move slots; slot 1 holds the move of the run. For now only
// the ids and flags the run flow reads and clears.
#pragma once

#include "engine/Component.h"

namespace groove {

class DanceMovesPanel : public Component {
 public:
  static void Describe(Schema<DanceMovesPanel>& s);

  static constexpr int kNoMove = 100;  // no move picked yet

  int danceMoveIDSlot1 = kNoMove;
  int danceMoveIDSlot2 = kNoMove;
  bool isSlot1Used = false;
  bool isSlot2Used = false;
};

}  // namespace groove
