// On the burst shown behind each pose: it removes itself when its animation
// has played.
#pragma once

#include "engine/core/Component.h"

namespace groove {

class VFXForPoses : public Component {
 public:
  static void Describe(Schema<VFXForPoses>& s);

  void DestoryWhenAnimationFinish();  // event at the end of the effect's clip
};

}  // namespace groove
