// A dance move's price in the store, as the player can read it at a glance:
// the label as the scene wrote it while the move is affordable (or owned),
// greyed with the coins still missing while it is not. Rewritten only when
// the balance, the price or the ownership change.
#pragma once

#include <string>

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace groove {

class ClassPurchaseManager;
class CollectCoin;
class DanceMovesManager;
class Text;

class StorePriceLabel final : public Component {
 public:
  static void Describe(Schema<StorePriceLabel>& s);

  Ref<ClassPurchaseManager> entry;  // the move's store entry: its id and price
  Ref<CollectCoin> coins;
  Ref<DanceMovesManager> danceMovesManager;
  Ref<Text> label;
  Color missingColor{0.92f, 0.94f, 0.97f, 0.85f};                // light and faded on the entry
  std::string missingFormat = "{price} coins, {missing} to go";  // {price}, {missing}

  void Awake() override;
  void OnEnable() override;
  void Update() override;

  // The label's text for a price and balance (missing when balance < price).
  static std::string Format(const std::string& format, int price, int missing);

 private:
  std::string affordableText_;  // the label's own text and colour, from the scene
  Color affordableColor_;
  int shownPrice_ = -1, shownCoins_ = -1;
  bool shownOwned_ = false;
};

}  // namespace groove
