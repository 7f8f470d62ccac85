// The game's only contact with the ad SDK: sets the consent flags and starts
// the SDK when the game scene starts, answers whether an interstitial is
// ready, shows ads on request and turns the SDK's events into game effects.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/platform/AdError.h"
#include "engine/platform/AdSdk.h"

namespace groove {

class MyGameManager;
class PlayerDataManager;
class PurchaseManager;
class StoresUIManagement;

class MediationAdsManager : public Component {
 public:
  static void Describe(Schema<MediationAdsManager>& s);

  static constexpr int kRewardCoins = 20;

  Ref<MyGameManager> gameManager;
  Ref<StoresUIManagement> storesUIManagement;
  Ref<PlayerDataManager> playerDataManager;
  Ref<PurchaseManager> purchaseManager;

  void Start() override;
  void OnDestroy() override;

  bool IsIntersitialLoaded();
  void ShowIntersitialAd();
  void ShowRewardedAd();

  // The SDK's callbacks.
  void OnSdkInitialized(bool success, const AdError& error);
  void OnInterstitialEvent(AdEventKind kind, const AdError& error);
  void OnRewardedEvent(AdEventKind kind, const AdError& error);

  // For scripted runs on the built-in SDK: whether it has an interstitial
  // to offer (the SDK's test mode; a network without one ignores it).
  void SetLocalInterstitialReady(bool ready);

 private:
  void AdLog(const std::string& text);
};

}  // namespace groove
