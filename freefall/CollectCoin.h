// The coin counter on the HUD's coin icon: holds the player's coin balance
// and counts every coin that reaches the icon.
#pragma once

#include "engine/core/Component.h"

namespace groove {

class Collider2D;
class Text;

class CollectCoin : public Component {
 public:
  static void Describe(Schema<CollectCoin>& s);

  int coins = 0;
  Ref<Text> coinsInfo;

  void OnTriggerEnter2D(Collider2D& other) override;
};

}  // namespace groove
