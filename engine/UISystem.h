// The UI's per-frame work: presses and clicks, layout, drawing.
#pragma once

namespace groove {

struct DrawList;
class Input;
class Scene;

class UISystem {
 public:
  static void ProcessInput(Scene& scene, const Input& input);
  static void Layout(Scene& scene, int screenWidth, int screenHeight);
  static void AppendDrawList(Scene& scene, DrawList& list);
};

}  // namespace groove
