// Raw image drawing.
#include "engine/ui/RawImage.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/DrawItem.h"
#include "engine/render/DrawList.h"
#include "engine/ui/UIBox.h"
#include "engine/ui/UISystem.h"

namespace groove {

// Draws the live camera picture when a texture is set, and otherwise a plain rectangle in the same
// box and colour.
void RawImage::Describe(Schema<RawImage>& s) {
  s.Field("color", &RawImage::color).Field("raycastTarget", &RawImage::raycastTarget);
}

GROOVE_COMPONENT(RawImage)

void RawImage::AppendDraw(DrawList& list, const UIBox& box) const {
  if (color.a <= 0) return;
  // The kind and the camera pointer must agree: without a texture the item is a Rect and its
  // camera stays null.
  DrawItem d = BoxItem(texture ? DrawItem::Kind::CameraPicture : DrawItem::Kind::Rect, box, color);
  d.camera = texture;
  list.items.push_back(d);
}

}  // namespace groove
