// The UI's per-frame work: presses and clicks, layout, drawing. Every walk
// goes canvas by canvas in sortingOrder (ties in creation order), and
// through each canvas in hierarchy order, which is also the drawing order:
// later means on top. Buffers are kept between frames, so a running game
// does not allocate here.
#pragma once

#include "engine/core/Vec2.h"

namespace groove {

class GameObject;
struct DrawList;
class Input;
class Scene;
struct UIBox;
class UIElement;

class UISystem {
 public:
  // Start of the frame: the first touch presses the topmost button under it
  // and clicks it on release over the same button; drags interactable sliders.
  static void ProcessInput(Scene& scene, const Input& input);
  // End of the frame: rects under active canvases, and their objects' world
  // positions through the main camera.
  static void Layout(Scene& scene, int screenWidth, int screenHeight);
  static void LayoutNow(Scene& scene);  // with the runtime's current screen size
  static void AppendDrawList(Scene& scene, DrawList& list);
  // The screen rectangle of a UI object (laid out now); false if it has none.
  static bool ScreenRect(GameObject& object, Vec2& min, Vec2& max);
  // Lays out the chain from the object's canvas down to it; false when the
  // object is not under a canvas. An object without a RectTransform fills
  // its UI parent.
  static bool LayoutChain(GameObject& object, UIBox& box);
  // The topmost element that takes presses at a screen point, or null.
  static UIElement* Raycast(Scene& scene, Vec2 screenPoint);
  static bool IsPointerOverUI(Scene& scene, Vec2 screenPoint) {
    return Raycast(scene, screenPoint) != nullptr;
  }
};

}  // namespace groove
