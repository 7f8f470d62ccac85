// On the you-won panel: its animation's end lets the won battle finish and
// brings the run's on-screen elements back.
#pragma once

#include "engine/core/Component.h"

namespace groove {

class DanceMovesManager;
class MyGameManager;

class ComunucateWinAnimationFinished : public Component {
 public:
  static void Describe(Schema<ComunucateWinAnimationFinished>& s);

  Ref<DanceMovesManager> danceMovesManager;
  Ref<MyGameManager> gameManager;

  void ImDone();  // event at the end of the panel's animation
};

}  // namespace groove
