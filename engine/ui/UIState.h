// What the UI keeps for one scene from frame to frame: the first finger's
// press and the buffer the canvases are sorted into.
#pragma once

#include <vector>

#include "engine/core/Ref.h"

namespace groove {

class Button;
class Canvas;
class Slider;

struct UIState {
  // The first finger's press, between its Began and its Ended.
  Ref<Button> pressedButton;
  Ref<Slider> pressedSlider;
  std::vector<Canvas*> sortedCanvases;  // kept, so that sorting allocates nothing
};

}  // namespace groove
