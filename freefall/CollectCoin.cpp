// Coin counter registration.
#include "freefall/CollectCoin.h"

#include "engine/UI.h"

namespace groove {

void CollectCoin::Describe(Schema<CollectCoin>& s) {
  s.Private("coins", &CollectCoin::coins).Field("coinsInfo", &CollectCoin::coinsInfo);
}

GROOVE_COMPONENT(CollectCoin)

}  // namespace groove
