// Purchase manager registration; the coin burst comes with the store work.
#include "economy/PurchaseManager.h"

namespace groove {

void PurchaseManager::Describe(Schema<PurchaseManager>& s) {
  s.Field("removeAdsButton", &PurchaseManager::removeAdsButton)
      .Op("SpawnDecorationCoins", &PurchaseManager::SpawnDecorationCoins);
}

void PurchaseManager::SpawnDecorationCoins() {}

GROOVE_COMPONENT(PurchaseManager)

}  // namespace groove
