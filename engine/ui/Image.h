// A UI image: a sprite or a plain coloured rectangle.
#pragma once

#include "engine/render/KeptSpriteInfo.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UIBox.h"
#include "engine/ui/UIElement.h"

namespace groove {

struct DrawList;

class Image final : public UIElement {
 public:
  static void Describe(Schema<Image>& s);
  Sprite sprite;  // none: a plain coloured rectangle
  bool preserveAspect = false;
  float fillAmount = 1;  // horizontal fill from the left, 0..1
  using UIElement::AppendDraw;
  void AppendDraw(DrawList& list, const UIBox& box) const override;
  void Validate() override;

 private:
  // The shown sprite's info (its own or its button's disabled sprite; a
  // preserved aspect asks for it every frame), looked up again only when the
  // shown sprite's id or the library's root changed.
  const SpriteInfo& Info(const Sprite& shown) const;
  mutable KeptSpriteInfo info_;
};

}  // namespace groove
