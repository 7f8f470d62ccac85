// The store window over the main menu: opens and closes it, switches its two
// pages (dance moves and coins), opens and closes the rewarded-video
// confirmation and carries out the purchase of a dance move.
#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"

namespace groove {

class Animator;
class Button;
class ClassPurchaseManager;
class CollectCoin;
class DanceMovesManager;
class Image;
class MyGameManager;
class ParallaxScrolling;
class PlayerDataManager;
class ScrollingObject;
class Text;

class StoresUIManagement final : public Component {
 public:
  static void Describe(Schema<StoresUIManagement>& s);

  Ref<Animator> mainStoreAnimator;       // "State" 1 opens the window, 2 closes it
  Ref<Animator> storeContainerAnimator;  // "State" 1 the coin page, 2 the dance-move page
  std::vector<Ref<ScrollingObject>> scrollingObjects;
  std::vector<Ref<ParallaxScrolling>> parallaxObjects;
  Ref<GameObject> transition;
  Ref<GameObject> rewardsVideoConfirmationPanel;
  Ref<GameObject> learnedMessageToShow;
  Ref<Button> buttonToDisable;
  Ref<Image> nubiDetailed;
  std::vector<Sprite> nubiDetailedPoses;  // 0 with the dance-move page, 1 with the coin page
  Ref<Text> playerCoins;
  Ref<CollectCoin> coinsScript;
  Ref<DanceMovesManager> danceMovesManager;
  Ref<PlayerDataManager> playerDataManager;
  Ref<ClassPurchaseManager> classPurchaseManager;
  Ref<MyGameManager> gameManager;
  int price = 0;
  int danceMoveId = 0;
  bool cannotExit = false;  // decoration coins are flying

  void OpenMainStore();
  void CloseMainStore();
  void MoveToDanceMovesStore();
  void MoveToCoinStore();
  void ConfirmWatchARewardVideo();
  void DeclineWatchARewardVideo();
  void AquireDanceMove();

 private:
  void ClickSound();
  void HoldBackground(bool hold);
  bool ConfirmationOpen() const;
};

}  // namespace groove
