// Hides part of the HUD while a panel covers the run: behind the game-over
// and break-time panels the HUD's score would read 0.0 (the run's time is
// reset at the death) while the panel shows the real one. When the panels
// close, each target gets back the active flag it had, so whatever else
// shows or hides it keeps the last word.
#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace groove {

class HideWhileOpen : public Component {
 public:
  static void Describe(Schema<HideWhileOpen>& s);

  std::vector<Ref<GameObject>> targets;  // hidden while a panel is open
  std::vector<Ref<GameObject>> panels;   // open: active in the hierarchy

  void Update() override;

 private:
  bool hidden_ = false;
  std::vector<bool> wasActive_;  // the targets' flags when the panels opened
};

}  // namespace groove
