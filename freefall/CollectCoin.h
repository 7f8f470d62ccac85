// The coin counter on the HUD's coin icon: holds the player's coin balance.
// For now only the balance and its label; counting arriving coins comes with
// the free-fall work.
#pragma once

#include "engine/Component.h"

namespace groove {

class Text;

class CollectCoin : public Component {
 public:
  static void Describe(Schema<CollectCoin>& s);

  int coins = 0;
  Ref<Text> coinsInfo;
};

}  // namespace groove
