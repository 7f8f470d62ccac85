// On the battle's hint hand: when the hand has shown the expected swipe once,
// it rests until the next gesture is chosen.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace groove {

class Animator;
class DanceMovesManager;

class HandIconFix : public Component {
 public:
  static void Describe(Schema<HandIconFix>& s);

  Ref<Animator> animator;  // the hand's own
  Ref<DanceMovesManager> danceMovesManager;

  // Events at the end of the "Up", "Down", "Right" and "Left" animations.
  void UpEnded();
  void DownEnded();
  void RightEnded();
  void LeftEnded();

 private:
  void Rest(const std::string& state);
};

}  // namespace groove
