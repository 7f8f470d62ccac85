// Coin counting at the HUD icon.
#include "freefall/CollectCoin.h"

#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/Text.h"
#include "freefall/SpawningCoin.h"

namespace groove {

void CollectCoin::Describe(Schema<CollectCoin>& s) {
  s.Private("coins", &CollectCoin::coins).Field("coinsInfo", &CollectCoin::coinsInfo);
}

void CollectCoin::OnTriggerEnter2D(Collider2D& other) {
  GameObject& coin = other.gameObject();
  if (coin.tag != "Coin" && coin.tag != "Coin2") return;
  // The icon sits in the fall's world, so fall coins nobody caught rise
  // through it too; only the ones flying here have been earned.
  if (coin.tag == "Coin2") {
    const SpawningCoin* fall = coin.GetComponent<SpawningCoin>();
    if (fall && !fall->collected) return;
  }
  if (coin.IsDestroyQueued()) return;  // already counted this step
  scene().Destroy(&coin);
  ++coins;
  if (coinsInfo) coinsInfo->text = std::to_string(coins);
}

GROOVE_COMPONENT(CollectCoin)

}  // namespace groove
