// Coin packs, decoration coins and ad removal. For now the remove-ads button
// the game manager hides and the decoration-coin burst a reward asks for.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace groove {

class PurchaseManager : public Component {
 public:
  static void Describe(Schema<PurchaseManager>& s);

  Ref<GameObject> removeAdsButton;

  void SpawnDecorationCoins();
};

}  // namespace groove
