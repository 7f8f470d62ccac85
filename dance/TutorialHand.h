// On the tutorial hand: its animation events pick the hand's next state.
// Once faded in, the hand shows the current lesson's gesture; once hidden, it
// goes back to idle.
#pragma once

#include "engine/core/Component.h"

namespace groove {

class MyGameManager;

class TutorialHand : public Component {
 public:
  static void Describe(Schema<TutorialHand>& s);

  // The hand's states, as its animator's "State" takes them.
  static constexpr int kIdle = 0;
  static constexpr int kFadeIn = 1;
  static constexpr int kHide = 2;
  static constexpr int kFirstLesson = 3;  // lesson n shows as state n + 3

  Ref<MyGameManager> gameManager;
  int currentNeededAnimation = 0;

  void SetNextTutorialAnimationTo();
  void ReturnToIdle();
};

}  // namespace groove
