// During the tutorial's lessons, a short line of what to do, and that the
// score starts after them: without it the first runs show a score stuck at
// 0.0 and a hand with no words. Hidden outside the lessons and while a
// dance battle shows its own arrows.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace groove {

class MyGameManager;
class Text;

class LessonCaption : public Component {
 public:
  static void Describe(Schema<LessonCaption>& s);

  Ref<MyGameManager> gameManager;
  Ref<GameObject> caption;            // shown during a lesson
  Ref<Text> label;                    // its text
  std::vector<std::string> captions;  // one per lesson (MyGameManager.tutorialPhase)

  void OnEnable() override;
  void Update() override;

 private:
  int shownPhase_ = -1;
};

}  // namespace groove
