// What every UI element shares: its rect, its list in the scene, drawing.
#include "engine/ui/UIElement.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/DrawList.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBox.h"
#include "engine/ui/UISystem.h"

namespace groove {

// Searched anew on each call; null when the object has no RectTransform.
RectTransform* UIElement::rect() const {
  return gameObject().GetComponent<RectTransform>();
}

void UIElement::Attach() {
  scene().uiElements.push_back(this);
}

// The scene's list holds raw pointers, so this must undo Attach before the element goes away.
void UIElement::Detach() {
  ListRemove(scene().uiElements, this);
}

void UIElement::AppendDraw(DrawList& list) const {
  UIBox box;
  // Laying out the chain also stores rects and moves objects; a template or an object outside any
  // canvas draws nothing.
  if (UISystem::LayoutChain(gameObject(), box)) AppendDraw(list, box);
}

DrawItem UIElement::BoxItem(DrawItem::Kind kind, const UIBox& box, Color color) {
  DrawItem d;
  d.kind = kind;
  d.position = box.min;
  d.size = box.Size();
  // Already mirrored by layout for negative scale: pivot x 0.2 arrives as 0.8 with flipX set.
  d.pivot = box.pivot;
  d.rotation = box.rotation;
  d.flipX = box.flipX;
  d.flipY = box.flipY;
  d.color = color;
  return d;
}

// Multiplies alpha too, unclamped: 0.5 over 0.5 gives 0.25.
Color UIElement::Tint(Color c, Color t) {
  return {c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a};
}

}  // namespace groove
