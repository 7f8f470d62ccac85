// Rect transform fields and placement.
#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/DrawList.h"
#include "engine/ui/UIBox.h"
#include "engine/ui/UISystem.h"

namespace groove {

// Exposes the placement inputs and the results that layout leaves in this object. WorldPosition
// forces a layout of the chain before it answers, while Box just packs the stored results and so
// is as old as the last layout. The inputs are registered with Field and the laid-out state with
// Private.
void RectTransform::Describe(Schema<RectTransform>& s) {
  s.Field("anchorMin", &RectTransform::anchorMin)
      .Field("anchorMax", &RectTransform::anchorMax)
      .Field("pivot", &RectTransform::pivot)
      .Field("anchoredPosition", &RectTransform::anchoredPosition)
      .Field("sizeDelta", &RectTransform::sizeDelta)
      .Field("localScale", &RectTransform::localScale)
      .Field("localRotation", &RectTransform::localRotation)
      .Private("screenMin", &RectTransform::screenMin)
      .Private("screenMax", &RectTransform::screenMax)
      .Private("layoutMin", &RectTransform::layoutMin_)
      .Private("layoutMax", &RectTransform::layoutMax_)
      .Private("frameX", &RectTransform::frameX_)
      .Private("frameY", &RectTransform::frameY_)
      .Private("frameOrigin", &RectTransform::frameOrigin_)
      .Private("screenScale", &RectTransform::screenScale_)
      .Private("screenRotation", &RectTransform::screenRotation_)
      .Private("screenPivot", &RectTransform::screenPivot_)
      .Private("screenPivotFraction", &RectTransform::screenPivotFraction_)
      .Private("canvasScale", &RectTransform::canvasScale_)
      .Private("laidOut", &RectTransform::laidOut_);
}

GROOVE_COMPONENT(RectTransform)

Vec3 RectTransform::WorldPosition() const {
  // The box itself is not used. The call is made for its side effect: layout moves the object to
  // the pivot's world position, which is then read.
  UIBox box;
  UISystem::LayoutChain(gameObject(), box);
  return gameObject().position();
}

UIBox RectTransform::Box() const {
  UIBox b;
  b.min = screenMin;
  b.max = screenMax;
  b.pivot = screenPivotFraction_;
  b.rotation = screenRotation_;
  // The sign of the accumulated scale goes into the flip flags and its size into pixelScale. With
  // a canvas scale of 1.5 and a y scale of -2, flipY is true and pixelScale is 3.
  b.flipX = screenScale_.x < 0;
  b.flipY = screenScale_.y < 0;
  b.pixelScale = canvasScale_ * std::fabs(screenScale_.y);
  return b;
}

}  // namespace groove
