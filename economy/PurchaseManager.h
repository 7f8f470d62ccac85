// Coin packs, decoration coins and ad removal. For now the remove-ads button
// the game manager hides and the decoration-coin burst a reward asks for.
#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"

namespace groove {

class PurchaseManager : public Component {
 public:
  static void Describe(Schema<PurchaseManager>& s);

  Ref<GameObject> removeAdsButton;

  void SpawnDecorationCoins();
};

}  // namespace groove
