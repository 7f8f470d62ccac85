// What the UI keeps for one scene from frame to frame: the first finger's
// press, the sliders and the flattened canvases.
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/UITree.h"

namespace groove {

class Button;
class Canvas;
class Slider;

struct UIState {
  // The first finger's press, between its Began and its Ended.
  Ref<Button> pressedButton;
  Ref<Slider> pressedSlider;
  std::vector<Slider*> sliders;  // live ones, in the order they joined
  UITree tree;
};

}  // namespace groove
