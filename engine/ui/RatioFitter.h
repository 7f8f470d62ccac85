// Sizes its object's rect to an aspect ratio.
#pragma once

#include "engine/core/Component.h"

namespace groove {

// Sizes its object's rect to an aspect ratio (width / height).
class RatioFitter final : public Component {
 public:
  enum class Mode {
    None = 0,
    WidthControlsHeight = 1,
    HeightControlsWidth = 2,
    FitInParent = 3,
    EnvelopeParent = 4
  };
  static void Describe(Schema<RatioFitter>& s);
  Mode aspectMode = Mode::EnvelopeParent;
  float aspectRatio = 1;
  void Validate() override;
};

}  // namespace groove
