// A parallax background layer: it follows the run's parallax speed.
#pragma once

#include "freefall/ScrollingLayer.h"

namespace groove {

class ParallaxScrolling final : public ScrollingLayer {
 public:
  static void Describe(Schema<ParallaxScrolling>& s);

 protected:
  float Speed(const MyGameManager& gm) const override;
};

}  // namespace groove
