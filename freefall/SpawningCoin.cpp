// Fall coin launch, flight to the counter and clean-up.
#include "freefall/SpawningCoin.h"

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "run/MyGameManager.h"

namespace groove {

void SpawningCoin::Describe(Schema<SpawningCoin>& s) {
  s.Field("rb", &SpawningCoin::rb)
      .Private("speed", &SpawningCoin::speed)
      .Private("gameManager", &SpawningCoin::gameManager)
      .Private("collected", &SpawningCoin::collected)
      .Private("coinCollector", &SpawningCoin::coinCollector);
}

void SpawningCoin::Awake() {
  gameManager = scene().FindObjectOfType<MyGameManager>();
  // The HUD may be hidden at the moment the coin appears; it still has to
  // know where to fly later.
  coinCollector = scene().FindIncludingInactive("CoinIcon");
}

void SpawningCoin::Start() {
  if (gameManager) speed = gameManager->currentSpeedDifficulty;
  if (rb) rb->velocity = {0, speed};
}

void SpawningCoin::Update() {
  if (!collected || !coinCollector) return;
  // Scaled time: a coin caught just before a battle waits with the world.
  gameObject().SetPosition(Vec3::MoveTowards(gameObject().position(), coinCollector->position(),
                                             kFlightSpeed * time().deltaTime));
}

void SpawningCoin::OnBecameInvisible() {
  scene().Destroy(&gameObject());
}

GROOVE_COMPONENT(SpawningCoin)

}  // namespace groove
