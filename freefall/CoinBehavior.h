// A reward coin flying to the coin counter at a fixed step per frame, so
// it keeps flying while a battle holds the world still. The counter takes
// it on arrival.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vec3.h"

namespace groove {

class CoinBehavior final : public Component {
 public:
  static void Describe(Schema<CoinBehavior>& s);

  Vec3 targetposition;
  float speed = 0;  // world units per frame

  void Update() override;
};

}  // namespace groove
