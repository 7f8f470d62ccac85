// A UI picture fed by a live camera.
#pragma once

#include "engine/ui/UIBox.h"
#include "engine/ui/UIElement.h"

namespace groove {

struct DrawList;

class RawImage : public UIElement {
 public:
  static void Describe(Schema<RawImage>& s);
  // A live camera picture, when set (owned by the game's camera code; not a
  // scene field: it only exists once a camera is opened).
  class CameraTexture* texture = nullptr;
  using UIElement::AppendDraw;
  void AppendDraw(DrawList& list, const UIBox& box) const override;
};

}  // namespace groove
