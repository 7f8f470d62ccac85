// Coin pack, coin burst and ad removal.
#include "economy/PurchaseManager.h"

#include "economy/EffectCoinBehavior.h"
#include "economy/StoresUIManagement.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "freefall/CollectCoin.h"
#include "run/MyGameManager.h"
#include "run/PlayerDataManager.h"

namespace groove {

// Grants the coin pack, runs the coin burst and hides the ad buttons once ads are removed.
// Aquire100Coins adds the coins, saves and then starts the burst; the rewarded video starts the
// same burst through SpawnDecorationCoins. The burst and the store window share the cannotExit
// flag: the pack sets it, and the coin marked as last clears it when it goes.
void PurchaseManager::Describe(Schema<PurchaseManager>& s) {
  using P = PurchaseManager;
  s.Field("gameManager", &P::gameManager)
      .Field("removeAdsButton", &P::removeAdsButton)
      .Field("videoRewardButton", &P::videoRewardButton)
      .Field("removeAdsPurchaseFailed", &P::removeAdsPurchaseFailed)
      .Field("coinsForEffectPorpuses", &P::coinsForEffectPorpuses)
      .Field("SFX2", &P::SFX2)
      .Field("coinsSFX", &P::coinsSFX)
      .Field("playerDataManager", &P::playerDataManager)
      .Field("storesUIManagement", &P::storesUIManagement)
      .Op("Aquire100Coins", &P::Aquire100Coins)
      .Op("SpawnDecorationCoins", &P::SpawnDecorationCoins)
      .Op("PayToRemoveAds", &P::PayToRemoveAds)
      .Op("RemoveAdsPurchaseFailed", &P::RemoveAdsPurchaseFailed)
      .Op("Ok", &P::Ok);
}

void PurchaseManager::Aquire100Coins() {
  // AquireDanceMove in the store window resets this count to 0 when an ordinary move is bought,
  // and to 100 for the secret one.
  if (gameManager) ++gameManager->numberOfCoinsPurchasedWithThisDM;
  // The window stays until the burst's last coin is gone.
  if (storesUIManagement) storesUIManagement->cannotExit = true;
  CollectCoin* counter = gameManager ? gameManager->coinsAmountScript.get() : nullptr;
  if (counter) {
    // With 30 coins the counter goes to 130, and both labels are written from that one string so
    // they cannot differ.
    counter->coins += kPackCoins;
    const std::string count = std::to_string(counter->coins);
    if (counter->coinsInfo) counter->coinsInfo->text = count;
    if (storesUIManagement && storesUIManagement->playerCoins)
      storesUIManagement->playerCoins->text = count;
  }
  if (playerDataManager) playerDataManager->SaveData();
  // Must come after cannotExit is set: without a template this call clears the flag, and setting
  // it afterwards would leave the window held with no coin to release it.
  SpawnDecorationCoins();
}

void PurchaseManager::SpawnDecorationCoins() {
  if (SFX2) {
    // The source takes the coin clip just before Play, replacing whatever clip it held.
    SFX2->clip = coinsSFX;
    SFX2->Play();
  }
  if (!coinsForEffectPorpuses) {
    log().Write("PurchaseManager: no decoration coin template; the burst is skipped");
    // Nothing will fly to release the window, so it is not held.
    if (storesUIManagement) storesUIManagement->cannotExit = false;
    return;
  }
  const GameObject& coin = *coinsForEffectPorpuses;
  GameObject* copy = nullptr;
  // The copies start at the template's own position and spread apart through the random speed each
  // one picks. After the loop, copy points to the twentieth.
  for (int i = 0; i < kBurstCoins; ++i) copy = scene().Instantiate(coin, coin.position(), 0);
  // Marking the coin after Instantiate is early enough, because the flag is not read until the
  // coin leaves.
  if (auto* last = copy ? copy->GetComponent<EffectCoinBehavior>() : nullptr) last->last = true;
}

void PurchaseManager::PayToRemoveAds() {
  // The flag is set before SaveData at the end, so the save runs with ads already marked as
  // hidden.
  if (gameManager) gameManager->hideAds = true;
  if (removeAdsButton) removeAdsButton->SetActive(false);
  if (videoRewardButton) videoRewardButton->SetActive(false);
  if (playerDataManager) playerDataManager->SaveData();
}

void PurchaseManager::RemoveAdsPurchaseFailed() {
  if (removeAdsPurchaseFailed) removeAdsPurchaseFailed->SetActive(true);
}

void PurchaseManager::Ok() {
  if (removeAdsPurchaseFailed) removeAdsPurchaseFailed->SetActive(false);
}

GROOVE_COMPONENT(PurchaseManager)

}  // namespace groove
