// A background layer that moves with the falling objects: it follows the
// run's fall speed.
#pragma once

#include "freefall/ScrollingLayer.h"

namespace groove {

class ScrollingObject final : public ScrollingLayer {
 public:
  static void Describe(Schema<ScrollingObject>& s);

 protected:
  float Speed(const MyGameManager& gm) const override;
};

}  // namespace groove
