// A label that shows the best score, "Best: 12.3", wherever the player
// should see what there is to beat: the game-over and break-time panels and
// the menu. The game manager keeps the value; this only shows it, and
// writes the label only when the value changes.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace groove {

class MyGameManager;
class Text;

class BestScoreLabel : public Component {
 public:
  static void Describe(Schema<BestScoreLabel>& s);

  Ref<MyGameManager> gameManager;
  Ref<Text> label;
  std::string prefix = "Best: ";
  bool hideUntilScored = false;  // no "Best: 0.0" before the first scored run

  void OnEnable() override;
  void Update() override;

 private:
  void Show(bool always);
  float shown_ = 0;
  bool written_ = false;
};

}  // namespace groove
