// Ad SDK start-up and event handling.
#include "economy/MediationAdsManager.h"

#include "economy/PurchaseManager.h"
#include "economy/StoresUIManagement.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIElement.h"
#include "freefall/CollectCoin.h"
#include "run/MyGameManager.h"
#include "run/PlayerDataManager.h"

namespace groove {

// Connects the ad SDK to the game scene. Start sets the consent flags, starts the SDK and
// registers callbacks that forward to the On... handlers; OnDestroy takes them off again. The Show
// methods only ask for an ad, and what follows arrives later as events. An interstitial event can
// bring the main menu back, while a reward event adds coins, saves, and puts the store's panel and
// back key in order.
void MediationAdsManager::Describe(Schema<MediationAdsManager>& s) {
  s.Field("gameManager", &MediationAdsManager::gameManager)
      .Field("storesUIManagement", &MediationAdsManager::storesUIManagement)
      .Field("playerDataManager", &MediationAdsManager::playerDataManager)
      .Field("purchaseManager", &MediationAdsManager::purchaseManager)
      .Op("ShowIntersitialAd", &MediationAdsManager::ShowIntersitialAd)
      .Op("ShowRewardedAd", &MediationAdsManager::ShowRewardedAd)
      .Op("SetLocalInterstitialReady", &MediationAdsManager::SetLocalInterstitialReady);
}

void MediationAdsManager::Start() {
  AdSdk& sdk = runtime().ads();
  sdk.SetGdprConsent(true);
  sdk.SetCoppa(false);
  sdk.SetCcpa(false);
  // The SDK outlives this scene: a handle keeps a late callback from reaching
  // a component that is gone (the next game scene registers its own).
  Ref<MediationAdsManager> self(this);
  // Registered ahead of Initialize, so a result delivered during that call already has a receiver.
  sdk.SetInitCallback([self](bool success, const AdError& error) {
    if (MediationAdsManager* m = self.get()) m->OnSdkInitialized(success, error);
  });
  sdk.Initialize();
  log().Write("Ad SDK initialized");
  sdk.SetInterstitialCallback([self](AdEventKind kind, const AdError& error) {
    if (MediationAdsManager* m = self.get()) m->OnInterstitialEvent(kind, error);
  });
  sdk.SetRewardedCallback([self](AdEventKind kind, const AdError& error) {
    if (MediationAdsManager* m = self.get()) m->OnRewardedEvent(kind, error);
  });
}

void MediationAdsManager::OnDestroy() {
  // The SDK outlives the scene: no event may reach this component once it is
  // gone. The next game scene's manager registers its own in its start-up.
  AdSdk& sdk = runtime().ads();
  // An empty callback replaces each of the three set in Start; a callback added there needs its
  // own reset here.
  sdk.SetInitCallback(nullptr);
  sdk.SetInterstitialCallback(nullptr);
  sdk.SetRewardedCallback(nullptr);
}

bool MediationAdsManager::IsIntersitialLoaded() {
  return runtime().ads().IsInterstitialLoaded();
}

// Does not test readiness itself; IsIntersitialLoaded gives the caller that answer.
void MediationAdsManager::ShowIntersitialAd() {
  runtime().ads().ShowInterstitial();
}

void MediationAdsManager::ShowRewardedAd() {
  AdSdk& sdk = runtime().ads();
  // With no video loaded, the request ends in a log line and no game state changes.
  if (sdk.IsRewardedLoaded())
    sdk.ShowRewarded();
  else
    log().Write("No Rewarded Ad Available");
}

void MediationAdsManager::AdLog(const std::string& text) {
  log().Write(std::string("[") + runtime().ads().Tag() + "] " + text);
}

void MediationAdsManager::OnSdkInitialized(bool success, const AdError& error) {
  AdLog(std::string("SDK initialized: ") + (success ? "True" : "False") + ", error: \n" +
        error.ToString());
}

// Each event is logged with its error text before the switch, so kinds without a case of their own
// still leave a trace.
void MediationAdsManager::OnInterstitialEvent(AdEventKind kind, const AdError& error) {
  AdLog(std::string("Interstitial event: ") + AdEventName(kind) + "\n" + error.ToString());
  switch (kind) {
    case AdEventKind::Error:
      AdLog("Interstital ad error, " + error.ToString());
      // An ad that said it was ready and then failed would leave the
      // break-time panel up for ever: the menu comes back as after a close.
      if (gameManager && gameManager->breakTime && gameManager->breakTime->activeInHierarchy())
        gameManager->ReturnTuMainMenuAfterIntersitialAd();
      break;
    case AdEventKind::Opened:
      AdLog("Interstital ad has been shown.");
      break;
    case AdEventKind::Closed:
      AdLog("Interstital ad has been closed.");
      // Unlike the error case, a close does not look at the break-time panel first: the menu
      // return runs whenever gameManager is set.
      if (gameManager) gameManager->ReturnTuMainMenuAfterIntersitialAd();
      break;
    default:
      break;
  }
}

void MediationAdsManager::OnRewardedEvent(AdEventKind kind, const AdError& error) {
  AdLog(std::string("Rewarded event: ") + AdEventName(kind) + "\n" + error.ToString());
  switch (kind) {
    case AdEventKind::Opened:
      AdLog("Reward video ad has shown successful.");
      break;
    // Closing the video pays nothing. The coins come from the Reward event alone, so the two
    // events may arrive in either order without changing the balance.
    case AdEventKind::Closed:
      AdLog("Reward video ad has been closed.");
      break;
    case AdEventKind::Reward: {
      AdLog("Reward video ad reward, give rewards to the player.");
      // The counter is reached through gameManager. If either is missing, no coins are added, but
      // the steps after this block still run.
      CollectCoin* counter = gameManager ? gameManager->coinsAmountScript.get() : nullptr;
      if (counter) {
        // The balance changes first and both labels then take their text from it: 35 coins become
        // 55, and the run counter and the store window both show 55.
        counter->coins += kRewardCoins;
        const std::string count = std::to_string(counter->coins);
        if (counter->coinsInfo) counter->coinsInfo->text = count;
        if (storesUIManagement && storesUIManagement->playerCoins)
          storesUIManagement->playerCoins->text = count;
      }
      // Saving comes after the addition, so that the new balance is already in the counter when
      // the save runs.
      if (playerDataManager) playerDataManager->SaveData();
      // From here on the store is put back as it was before the video was offered.
      // ConfirmWatchARewardVideo opened this panel, and while it is active CloseMainStore keeps
      // the window open.
      if (storesUIManagement && storesUIManagement->rewardsVideoConfirmationPanel)
        storesUIManagement->rewardsVideoConfirmationPanel->SetActive(false);
      // ConfirmWatchARewardVideo had set the key state to NotApplicable; this gives the back key
      // its store-closing role again.
      if (gameManager)
        gameManager->backPhoneKeyState = MyGameManager::BackPhoneKeyState::CloseStores;
      if (purchaseManager) purchaseManager->SpawnDecorationCoins();
      break;
    }
    case AdEventKind::Error:
      AdLog("Reward video ad error, " + error.ToString());
      break;
  }
}

void MediationAdsManager::SetLocalInterstitialReady(bool ready) {
  runtime().ads().SetTestInterstitialFill(ready);
}

GROOVE_COMPONENT(MediationAdsManager)

}  // namespace groove
