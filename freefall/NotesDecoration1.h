// A note icon of the user interface that rocks from one tilt to the other
// every second, on real time so it keeps moving while the game is paused.
#pragma once

#include "engine/core/Component.h"

namespace groove {

class RectTransform;

class NotesDecoration1 : public Component {
 public:
  static constexpr float kTilt = 20;  // degrees

  static void Describe(Schema<NotesDecoration1>& s);

  Ref<RectTransform> me;
  float timer = 0;
  bool reverse = false;

  void Update() override;
};

}  // namespace groove
