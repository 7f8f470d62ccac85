// The red spark of an escape from the boss's grip: it hides itself when its animation ends.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace groove {

class BossRedSpark final : public Component {
 public:
  static void Describe(Schema<BossRedSpark>& s);

  void Hide();
};

}  // namespace groove
