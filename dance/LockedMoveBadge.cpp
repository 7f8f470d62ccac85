// Follows ownership and the store price each frame; writes the price label
// only when the price changes.
#include "dance/LockedMoveBadge.h"

#include <string>

#include "dance/DanceMovesManager.h"
#include "economy/ClassPurchaseManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "run/MyGameManager.h"

namespace groove {

// Reads ownership and price by the same index, danceMoveID, and derives from them whether the lock
// and the price are visible. The last price written is kept in shownPrice_, so the label's text is
// rebuilt only on a change.
void LockedMoveBadge::Describe(Schema<LockedMoveBadge>& s) {
  using L = LockedMoveBadge;
  s.Field("danceMovesManager", &L::danceMovesManager)
      .Field("gameManager", &L::gameManager)
      .Field("danceMoveID", &L::danceMoveID)
      .Field("badge", &L::badge)
      .Field("priceObject", &L::priceObject)
      .Field("priceLabel", &L::priceLabel);
}

// Refreshes at once, so the button does not appear with the state it had when last hidden.
void LockedMoveBadge::OnEnable() {
  Update();
}

void LockedMoveBadge::Update() {
  // A missing manager or an id outside the list counts as not owned, so the lock shows.
  bool owned = false;
  if (danceMovesManager && danceMoveID >= 0) {
    const auto& owns = danceMovesManager->danceMovesAquired;
    owned =
        static_cast<size_t>(danceMoveID) < owns.size() && owns[static_cast<size_t>(danceMoveID)];
  }
  // Equal flags mean the lock is wrong: shown on an owned move or hidden on a locked one.
  if (badge && badge->activeSelf() == owned) badge->SetActive(!owned);
  int price = 0;
  if (gameManager && danceMoveID >= 0 &&
      static_cast<size_t>(danceMoveID) < gameManager->classesScripts.size()) {
    const Ref<ClassPurchaseManager>& entry =
        gameManager->classesScripts[static_cast<size_t>(danceMoveID)];
    if (entry) price = entry->priceInCoinsInput;
  }
  const bool showPrice = !owned && price > 0;
  if (priceObject && priceObject->activeSelf() != showPrice) priceObject->SetActive(showPrice);
  // shownPrice_ starts at -1, which no valid price equals, so even a first price of 0 is written.
  if (priceLabel && price != shownPrice_) {
    shownPrice_ = price;
    priceLabel->text = std::to_string(price);
  }
}

GROOVE_COMPONENT(LockedMoveBadge)

}  // namespace groove
