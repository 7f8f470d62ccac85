// The price label of a store entry.
#include "economy/StorePriceLabel.h"

#include "dance/DanceMovesManager.h"
#include "economy/ClassPurchaseManager.h"
#include "engine/ui/Text.h"
#include "freefall/CollectCoin.h"

namespace groove {

void StorePriceLabel::Describe(Schema<StorePriceLabel>& s) {
  using S = StorePriceLabel;
  s.Field("entry", &S::entry)
      .Field("coins", &S::coins)
      .Field("danceMovesManager", &S::danceMovesManager)
      .Field("label", &S::label)
      .Field("missingColor", &S::missingColor)
      .Field("missingFormat", &S::missingFormat);
}

std::string StorePriceLabel::Format(const std::string& format, int price, int missing) {
  std::string out = format;
  for (const auto& [key, value] :
       {std::pair<const char*, int>{"{price}", price}, {"{missing}", missing}}) {
    const std::string k = key;
    for (size_t at = out.find(k); at != std::string::npos; at = out.find(k, at))
      out.replace(at, k.size(), std::to_string(value));
  }
  return out;
}

void StorePriceLabel::Awake() {
  if (!label) return;
  affordableText_ = label->text;
  affordableColor_ = label->color;
}

void StorePriceLabel::OnEnable() {
  shownPrice_ = shownCoins_ = -1;
  Update();
}

void StorePriceLabel::Update() {
  if (!entry || !coins || !label) return;
  const int price = entry->priceInCoinsInput, balance = coins->coins;
  const int id = entry->danceMoveId;
  const std::vector<bool>* owned =
      danceMovesManager ? &danceMovesManager->danceMovesAquired : nullptr;
  const bool isOwned = owned && id >= 0 && static_cast<size_t>(id) < owned->size() &&
                       (*owned)[static_cast<size_t>(id)];
  if (price == shownPrice_ && balance == shownCoins_ && isOwned == shownOwned_) return;
  shownPrice_ = price;
  shownCoins_ = balance;
  shownOwned_ = isOwned;
  const bool short_ = !isOwned && balance < price;
  label->text = short_ ? Format(missingFormat, price, price - balance) : affordableText_;
  label->color = short_ ? missingColor : affordableColor_;
}

GROOVE_COMPONENT(StorePriceLabel)

}  // namespace groove
