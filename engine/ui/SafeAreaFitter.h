// Stretches its object's rect over the screen's safe area (the runtime's
// ScreenInsets), whatever its anchors say: UI placed inside it by anchors
// stays clear of a notch, rounded corners and the gesture bar. Meant for a
// direct child of a canvas, whose rect is the whole screen. Each edge can
// be left out, so a HUD can keep clear of the notch and still reach down
// to the bottom edge.
#pragma once

#include "engine/core/Component.h"

namespace groove {

class SafeAreaFitter final : public Component {
 public:
  static void Describe(Schema<SafeAreaFitter>& s);
  bool top = true, bottom = true, left = true, right = true;
};

}  // namespace groove
