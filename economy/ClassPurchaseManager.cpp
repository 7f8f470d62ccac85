// A store entry and its details panel.
#include "economy/ClassPurchaseManager.h"

#include "economy/StoresUIManagement.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/LoadError.h"
#include "engine/core/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "run/MyGameManager.h"

namespace groove {

// Copies one entry's data into a details panel and into the store's record of the current choice.
// ShowDetailsPanel plays the click, fills the texts, hands the store the price, move id, message
// and button, and then shows the panel. HideDetailsPanel only clicks and closes, so the store
// keeps the last entry pressed.
void ClassPurchaseManager::Describe(Schema<ClassPurchaseManager>& s) {
  using C = ClassPurchaseManager;
  s.Field("danceMoveId", &C::danceMoveId)
      .Field("DetailsPanel", &C::DetailsPanel)
      .Field("learnedMessage", &C::learnedMessage)
      .Field("priceInCoinsInput", &C::priceInCoinsInput)
      .Field("description", &C::description)
      .Field("priceInCoins", &C::priceInCoins)
      .Field("currentButton", &C::currentButton)
      .Field("storesUIManagement", &C::storesUIManagement)
      .Field("gameManager", &C::gameManager)
      .Field("previewSpriteRenderer", &C::previewSpriteRenderer)
      .Field("thisClassSprite", &C::thisClassSprite)
      .Op("ShowDetailsPanel", &C::ShowDetailsPanel)
      .Op("HideDetailsPanel", &C::HideDetailsPanel);
}

// Zero passes; a negative price stops the load with an error that names the value.
void ClassPurchaseManager::Validate() {
  if (priceInCoinsInput < 0)
    throw LoadError("priceInCoinsInput: a price cannot be negative, is " +
                    std::to_string(priceInCoinsInput));
}

// The texts are string literals, so the returned pointer stays valid and the caller frees nothing.
const char* ClassPurchaseManager::DescriptionFor(int id) {
  switch (id) {
    case 0:
      return "Basic Dance Move \n \n Extra Benefit: None";
    case 1:
      return "Dance Move gifted by the great fox \n \n Extra Benefit: gain more coins when you "
             "defeat an enemy";
    case 2:
      return "Break Dance Move \n \n Extra Benefit: Creates a temporary shield";
    case 3:
      return "Prove you are worth to perform this move \n \n Extra Benefit: Invincibility Dash to "
             "progress fast";
    default:
      return nullptr;
  }
}

void ClassPurchaseManager::ClickSound() {
  if (!gameManager) return;
  MyGameManager& gm = *gameManager;
  // The clip is at index 1, so the list must hold at least two; otherwise no sound plays.
  if (gm.sfx1 && gm.sfxClips.size() > 1) {
    gm.sfx1->clip = gm.sfxClips[1];
    gm.sfx1->Play();
  }
}

void ClassPurchaseManager::ShowDetailsPanel() {
  ClickSound();
  // An id outside 0 to 3 gives null, and the label keeps the text it had.
  if (const char* text = DescriptionFor(danceMoveId); text && description) description->text = text;
  if (priceInCoins) priceInCoins->text = std::to_string(priceInCoinsInput);
  // All four values are written together so that they describe the same entry. The price is copied
  // at the press, so a later change to priceInCoinsInput reaches the store only with the next
  // press.
  if (storesUIManagement) {
    StoresUIManagement& store = *storesUIManagement;
    store.price = priceInCoinsInput;
    store.danceMoveId = danceMoveId;
    store.learnedMessageToShow = learnedMessage;
    store.buttonToDisable = currentButton;
  }
  if (DetailsPanel) DetailsPanel->SetActive(true);
  // Set on each press, since the preview picture may still show another entry's sprite.
  if (previewSpriteRenderer) previewSpriteRenderer->sprite = thisClassSprite;
}

void ClassPurchaseManager::HideDetailsPanel() {
  ClickSound();
  if (DetailsPanel) DetailsPanel->SetActive(false);
}

GROOVE_COMPONENT(ClassPurchaseManager)

}  // namespace groove
