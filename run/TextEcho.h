// Shows what another label shows: the break-time panel repeats the run's
// score that the game writes on the game-over panel's label, which is the
// only place the score of a finished run is kept.
#pragma once

#include "engine/core/Component.h"

namespace groove {

class Text;

class TextEcho : public Component {
 public:
  static void Describe(Schema<TextEcho>& s);

  Ref<Text> source;
  Ref<Text> label;

  void OnEnable() override;
  void Update() override;
};

}  // namespace groove
