// The UI's per-frame work: presses and clicks, layout, drawing.
#pragma once

#include "engine/Math.h"

namespace groove {

class GameObject;
struct DrawList;
class Input;
class Scene;

class UISystem {
 public:
  static void ProcessInput(Scene& scene, const Input& input);
  static void Layout(Scene& scene, int screenWidth, int screenHeight);
  static void AppendDrawList(Scene& scene, DrawList& list);
  // The screen rectangle of a UI object (laid out now); false if it has none.
  static bool ScreenRect(GameObject& object, Vec2& min, Vec2& max);
};

}  // namespace groove
