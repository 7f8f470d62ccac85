// How far in from each edge of the screen the part that nothing covers
// begins, in screen pixels: a phone's notch, rounded corners and gesture bar
// take the rest. The host reports it (a browser's safe-area insets, or a
// simulated notch on the desktop); UI that must stay readable fits inside.
#pragma once

namespace groove {

struct ScreenInsets {
  float left = 0, right = 0, top = 0, bottom = 0;
  bool operator==(const ScreenInsets&) const = default;
};

}  // namespace groove
