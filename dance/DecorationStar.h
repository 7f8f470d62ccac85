// On the stars that fly off at each accepted gesture: each removes itself
// when its animation has played.
#pragma once

#include "engine/core/Component.h"

namespace groove {

class DecorationStar : public Component {
 public:
  static void Describe(Schema<DecorationStar>& s);

  void DestroyWhenAnimationFinish();  // event at the end of the star's clip
};

}  // namespace groove
