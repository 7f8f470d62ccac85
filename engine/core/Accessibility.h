// What the player set for how the game reads and moves, kept by the runtime
// for the systems that honour it: the UI draws text larger (as far as each
// label's box allows), and animators play a curve's calm keys, where a clip
// gives them, in place of its shakes, bounces and bright flashes.
#pragma once

namespace groove {

struct Accessibility {
  float textScale = 1;  // 1 normal; larger grows the labels
  bool reducedMotion = false;
};

}  // namespace groove
