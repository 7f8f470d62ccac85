// Reward coin flight.
#include "freefall/CoinBehavior.h"

#include "engine/core/GameObject.h"

namespace groove {

void CoinBehavior::Describe(Schema<CoinBehavior>& s) {
  s.Private("targetposition", &CoinBehavior::targetposition).Private("speed", &CoinBehavior::speed);
}

void CoinBehavior::Update() {
  // A step of zero or less leaves the coin where it is (MoveTowards would
  // otherwise push it away from the counter).
  if (speed <= 0) return;
  gameObject().SetPosition(Vec3::MoveTowards(gameObject().position(), targetposition, speed));
}

GROOVE_COMPONENT(CoinBehavior)

}  // namespace groove
