// The store window, its pages and the dance-move purchase.
#include "economy/StoresUIManagement.h"

#include "dance/DanceMovesManager.h"
#include "economy/ClassPurchaseManager.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "freefall/CollectCoin.h"
#include "freefall/ParallaxScrolling.h"
#include "freefall/ScrollingObject.h"
#include "run/MyGameManager.h"
#include "run/PlayerDataManager.h"

namespace groove {

namespace {
// Runs the store window: its open and closed state, its two pages, the video confirmation and the
// purchase of a dance move. Animators do the visible movement through an integer named "State",
// while the game manager's back-key state is changed alongside. Opening holds the scrolling
// background, and closing releases it. An open confirmation panel or the cannotExit flag blocks
// closing. A purchase works on price and danceMoveId, which must describe the chosen move before
// AquireDanceMove is called.
constexpr int kSecretMove = 3;
// Above what the buy-coins gate reads as "enough packs for now".
constexpr int kPacksAfterTheSecretMove = 100;
// These numbers are a contract with the animator controllers, so a change here needs the same
// change in their transitions.
constexpr int kOpen = 1, kClose = 2;          // mainStoreAnimator "State"
constexpr int kCoinPage = 1, kMovesPage = 2;  // storeContainerAnimator "State"
}  // namespace

void StoresUIManagement::Describe(Schema<StoresUIManagement>& s) {
  using S = StoresUIManagement;
  s.Field("mainStoreAnimator", &S::mainStoreAnimator)
      .Field("storeContainerAnimator", &S::storeContainerAnimator)
      .Field("scrollingObjects", &S::scrollingObjects)
      .Field("parallaxObjects", &S::parallaxObjects)
      .Field("transition", &S::transition)
      .Field("rewardsVideoConfirmationPanel", &S::rewardsVideoConfirmationPanel)
      .Private("learnedMessageToShow", &S::learnedMessageToShow)
      .Private("buttonToDisable", &S::buttonToDisable)
      .Field("nubiDetailed", &S::nubiDetailed)
      .Field("nubiDetailedPoses", &S::nubiDetailedPoses)
      .Field("playerCoins", &S::playerCoins)
      .Field("coinsScript", &S::coinsScript)
      .Field("danceMovesManager", &S::danceMovesManager)
      .Field("playerDataManager", &S::playerDataManager)
      .Field("classPurchaseManager", &S::classPurchaseManager)
      .Field("gameManager", &S::gameManager)
      .Private("price", &S::price)
      .Private("danceMoveId", &S::danceMoveId)
      .Private("cannotExit", &S::cannotExit)
      .Op("OpenMainStore", &S::OpenMainStore)
      .Op("CloseMainStore", &S::CloseMainStore)
      .Op("MoveToDanceMovesStore", &S::MoveToDanceMovesStore)
      .Op("MoveToCoinStore", &S::MoveToCoinStore)
      .Op("ConfirmWatchARewardVideo", &S::ConfirmWatchARewardVideo)
      .Op("DeclineWatchARewardVideo", &S::DeclineWatchARewardVideo)
      .Op("AquireDanceMove", &S::AquireDanceMove);
}

void StoresUIManagement::ClickSound() {
  // The sound source and clips belong to the game manager, so without one the click is silent and
  // the caller carries on.
  if (!gameManager) return;
  MyGameManager& gm = *gameManager;
  // The click is the clip at index 1, so the list needs at least two entries.
  if (gm.sfx1 && gm.sfxClips.size() > 1) {
    gm.sfx1->clip = gm.sfxClips[1];
    gm.sfx1->Play();
  }
}

// Sets the same flag on both kinds of background layer, and empty slots in the lists are skipped.
// OpenMainStore passes true and CloseMainStore false, so the two calls have to stay paired.
void StoresUIManagement::HoldBackground(bool hold) {
  for (const auto& layer : scrollingObjects)
    if (layer) layer->otherMenuActive = hold;
  for (const auto& layer : parallaxObjects)
    if (layer) layer->otherMenuActive = hold;
}

// A missing panel counts as closed, so a scene without one can still close the store and change
// pages.
bool StoresUIManagement::ConfirmationOpen() const {
  return rewardsVideoConfirmationPanel && rewardsVideoConfirmationPanel->activeInHierarchy();
}

void StoresUIManagement::OpenMainStore() {
  ClickSound();
  // The label is refreshed on opening, since the balance may have changed while the window was
  // closed.
  if (playerCoins && coinsScript) playerCoins->text = std::to_string(coinsScript->coins);
  if (transition) transition->SetActive(true);
  if (mainStoreAnimator) mainStoreAnimator->SetInteger("State", kOpen);
  HoldBackground(true);
  if (gameManager) gameManager->backPhoneKeyState = MyGameManager::BackPhoneKeyState::CloseStores;
}

void StoresUIManagement::CloseMainStore() {
  // The confirmation panel and flying coins hold the window open.
  if (!ConfirmationOpen() && !cannotExit) {
    ClickSound();
    if (mainStoreAnimator) mainStoreAnimator->SetInteger("State", kClose);
    HoldBackground(false);
    MoveToDanceMovesStore();  // the window opens on the dance moves next time
  }
  if (gameManager) gameManager->backPhoneKeyState = MyGameManager::BackPhoneKeyState::CanExitGame;
}

void StoresUIManagement::MoveToDanceMovesStore() {
  // The page stays put while the confirmation is open. When CloseMainStore calls this method, it
  // has already made the same test, so the page change goes through.
  if (ConfirmationOpen()) return;
  ClickSound();
  if (storeContainerAnimator) storeContainerAnimator->SetInteger("State", kMovesPage);
  if (nubiDetailed && !nubiDetailedPoses.empty()) nubiDetailed->sprite = nubiDetailedPoses[0];
}

void StoresUIManagement::MoveToCoinStore() {
  ClickSound();
  if (storeContainerAnimator) storeContainerAnimator->SetInteger("State", kCoinPage);
  // Pose 1 needs a list of two or more; with fewer, the picture stays as it is and only the page
  // moves.
  if (nubiDetailed && nubiDetailedPoses.size() > 1) nubiDetailed->sprite = nubiDetailedPoses[1];
}

void StoresUIManagement::ConfirmWatchARewardVideo() {
  ClickSound();
  if (rewardsVideoConfirmationPanel) rewardsVideoConfirmationPanel->SetActive(true);
  // Takes the back key away from the store while the question is open. Declining, or the reward
  // event in MediationAdsManager, sets it to CloseStores again.
  if (gameManager) gameManager->backPhoneKeyState = MyGameManager::BackPhoneKeyState::NotApplicable;
}

void StoresUIManagement::DeclineWatchARewardVideo() {
  ClickSound();
  if (rewardsVideoConfirmationPanel) rewardsVideoConfirmationPanel->SetActive(false);
  if (gameManager) gameManager->backPhoneKeyState = MyGameManager::BackPhoneKeyState::CloseStores;
}

// All refusals come before the first change, so a rejected purchase leaves coins, counters and
// ownership untouched.
void StoresUIManagement::AquireDanceMove() {
  if (!coinsScript || !danceMovesManager) return;
  // A reference, not a copy: the mark set further down lands in the manager's own list. The list's
  // size also bounds the id, so with 8 moves the ids 0 to 7 pass.
  std::vector<bool>& owned = danceMovesManager->danceMovesAquired;
  // An id the catalogue does not have cannot be bought.
  if (danceMoveId < 0 || static_cast<size_t>(danceMoveId) >= owned.size()) return;
  // A balance equal to the price is enough: 50 coins buy a move at 50 and leave 0, while 49 are
  // refused. A move already owned is never charged twice.
  if (coinsScript->coins < price || owned[static_cast<size_t>(danceMoveId)]) return;
  if (gameManager) {
    // Id 3 sets the pack count to 100 and leaves numberOfDMLearned alone. Any other id clears the
    // pack count and adds one to the moves learned.
    if (danceMoveId == kSecretMove) {
      gameManager->numberOfCoinsPurchasedWithThisDM = kPacksAfterTheSecretMove;
    } else {
      gameManager->numberOfCoinsPurchasedWithThisDM = 0;
      ++gameManager->numberOfDMLearned;
    }
  }
  coinsScript->coins -= price;
  const std::string count = std::to_string(coinsScript->coins);
  if (playerCoins) playerCoins->text = count;
  if (coinsScript->coinsInfo) coinsScript->coinsInfo->text = count;
  // Coins and ownership have both changed by now, so the save that follows does not catch a
  // payment without its move.
  owned[static_cast<size_t>(danceMoveId)] = true;
  // On disk before anything else can happen.
  if (playerDataManager) playerDataManager->SaveData();
  // What remains is display only: the buy button is disabled, the learned message appears and the
  // details panel closes.
  if (buttonToDisable) buttonToDisable->SetEnabled(false);
  if (learnedMessageToShow) learnedMessageToShow->SetActive(true);
  if (classPurchaseManager) classPurchaseManager->HideDetailsPanel();
}

GROOVE_COMPONENT(StoresUIManagement)

}  // namespace groove
