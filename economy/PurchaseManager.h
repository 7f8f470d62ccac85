// The store's coin pack (100 coins at once, no payment anywhere), the coin
// burst that celebrates it and a rewarded video, and the ad-removal button
// with the panel that reports a failed removal.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"

namespace groove {

class AudioSource;
class MyGameManager;
class PlayerDataManager;
class StoresUIManagement;

class PurchaseManager final : public Component {
 public:
  static void Describe(Schema<PurchaseManager>& s);

  static constexpr int kPackCoins = 100;
  static constexpr int kBurstCoins = 20;

  Ref<MyGameManager> gameManager;
  Ref<GameObject> removeAdsButton;
  Ref<GameObject> videoRewardButton;
  Ref<GameObject> removeAdsPurchaseFailed;
  Ref<GameObject> coinsForEffectPorpuses;  // template of one decoration coin
  Ref<AudioSource> SFX2;
  AudioClip coinsSFX;
  Ref<PlayerDataManager> playerDataManager;
  Ref<StoresUIManagement> storesUIManagement;

  void Aquire100Coins();
  void SpawnDecorationCoins();
  void PayToRemoveAds();
  void RemoveAdsPurchaseFailed();
  void Ok();
};

}  // namespace groove
