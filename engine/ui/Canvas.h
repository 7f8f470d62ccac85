// A UI canvas: scaled from a 1080 x 1920 reference; canvases draw over the
// world in their sortingOrder. The UI rules are written up in docs/ui.md.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vec2.h"

namespace groove {

class Canvas final : public Component {
 public:
  static void Describe(Schema<Canvas>& s);
  Vec2 referenceResolution{1080, 1920};
  float matchWidthOrHeight = 0.5f;  // 0 scales with the width, 1 with the height
  // Instead of the match: scale by the smaller ratio, so the whole reference
  // rectangle fits on any screen and the spare room goes to the longer side
  // (a tall phone gets more height, a tablet more width).
  bool expand = false;
  int sortingOrder = 0;
  float scaleFactor() const;  // screen pixels per reference pixel, for the current screen
  // Blends the width and height ratios in log space, so that halving one
  // side and doubling the other cancels out at a match of 0.5 (or takes the
  // smaller one, with expand).
  float ScaleFor(int screenWidth, int screenHeight) const;
  void Validate() override;
  void Attach() override;
  void Detach() override;
};

}  // namespace groove
