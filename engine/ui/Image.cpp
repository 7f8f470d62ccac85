// Image fields and drawing.
#include "engine/ui/Image.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/DrawItem.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIBox.h"
#include "engine/ui/UISystem.h"

namespace groove {

// Turns a laid-out box into one draw item, either a sprite or a plain rectangle. AppendDraw first
// settles colour and sprite from the Button on the same object, then fits the box to the sprite's
// aspect ratio, then cuts it for a partial fill. That order matters, because the fill is a share
// of the fitted width.
void Image::Describe(Schema<Image>& s) {
  s.Field("sprite", &Image::sprite)
      .Field("color", &Image::color)
      .Field("raycastTarget", &Image::raycastTarget)
      .Field("preserveAspect", &Image::preserveAspect)
      .Field("fillAmount", &Image::fillAmount);
}

GROOVE_COMPONENT(Image)

void Image::Validate() {
  if (fillAmount < 0 || fillAmount > 1)
    throw LoadError("field \"fillAmount\": must be between 0 and 1");
}

const SpriteInfo& Image::Info(const Sprite& shown) const {
  return info_.Get(*this, shown);
}

void Image::AppendDraw(DrawList& list, const UIBox& box) const {
  Color c = color;
  const Sprite* shown = &sprite;
  // A button's looks live on the Image beside it.
  if (const Button* b = gameObject().GetComponent<Button>()) {
    if (!b->interactable || !b->enabled()) {
      if (!b->disabledSprite.empty())
        shown = &b->disabledSprite;
      else
        c = Tint(c, Button::kDisabledTint);
    } else if (b->pressed) {
      c = Tint(c, Button::kPressedTint);
    }
  }
  float fill = std::clamp(fillAmount, 0.f, 1.f);
  if (c.a <= 0 || fill <= 0) return;
  UIBox b = box;
  Vec2 size = b.Size();
  Vec2 pivotAt = b.PivotPoint();
  if (preserveAspect && !shown->empty()) {
    Vec2 native = Info(*shown).size;
    if (native.x > 0 && native.y > 0 && size.x > 0 && size.y > 0) {
      float aspect = native.x / native.y;
      Vec2 fit =
          size.x / size.y > aspect ? Vec2{size.y * aspect, size.y} : Vec2{size.x, size.x / aspect};
      b.min = pivotAt - Vec2{fit.x * b.pivot.x, fit.y * b.pivot.y};
      b.max = b.min + fit;
      size = fit;
    }
  }
  if (fill < 1) {
    // Shrink from the right, rotating about the same screen point as before.
    b.max.x = b.min.x + size.x * fill;
    b.pivot.x = (pivotAt.x - b.min.x) / (size.x * fill);
  }
  DrawItem d = BoxItem(shown->empty() ? DrawItem::Kind::Rect : DrawItem::Kind::Sprite, b, c);
  if (!shown->empty()) d.sprite = &shown->name;
  list.items.push_back(d);
}

}  // namespace groove
