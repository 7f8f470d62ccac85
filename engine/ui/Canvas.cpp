// Canvas fields and scaling.
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/FloatMath.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/DrawList.h"
#include "engine/ui/UISystem.h"

namespace groove {

// Registers a canvas with its scene and turns a screen size into one scale factor. Attach and
// Detach keep the scene's canvas list in step with the component's life and invalidate the UI tree
// each time. scaleFactor feeds the runtime's current screen size to ScaleFor, which can also be
// asked about other sizes.
void Canvas::Describe(Schema<Canvas>& s) {
  s.Field("referenceResolution", &Canvas::referenceResolution)
      .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .Field("expand", &Canvas::expand)
      .Field("sortingOrder", &Canvas::sortingOrder);
}

GROOVE_COMPONENT(Canvas)

float Canvas::ScaleFor(int screenWidth, int screenHeight) const {
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenWidth <= 0 ||
      screenHeight <= 0)
    return 1;
  if (expand)
    return std::min(static_cast<float>(screenWidth) / referenceResolution.x,
                    static_cast<float>(screenHeight) / referenceResolution.y);
  float lw = Log2(static_cast<float>(screenWidth) / referenceResolution.x);
  float lh = Log2(static_cast<float>(screenHeight) / referenceResolution.y);
  return Exp2(Lerp(lw, lh, matchWidthOrHeight));
}

float Canvas::scaleFactor() const {
  const Input& in = runtime().input;
  return ScaleFor(in.screenWidth(), in.screenHeight());
}

void Canvas::Validate() {
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0)
    throw LoadError("field \"referenceResolution\": both sides must be above 0");
  if (matchWidthOrHeight < 0 || matchWidthOrHeight > 1)
    throw LoadError("field \"matchWidthOrHeight\": must be between 0 and 1");
}

void Canvas::Attach() {
  // The list holds a plain pointer, so Detach has to take it out again.
  scene().canvases.push_back(this);
  scene().ui.tree.Invalidate();
}

void Canvas::Detach() {
  ListRemove(scene().canvases, this);
  scene().ui.tree.Invalidate();
}

}  // namespace groove
