// One dance move's entry in the store: a press fills the shared details
// panel (description, price, preview) and tells the store which move its buy
// button refers to. Its price is also the goal of the HUD's purchase bar.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"

namespace groove {

class Button;
class Image;
class MyGameManager;
class StoresUIManagement;
class Text;

class ClassPurchaseManager final : public Component {
 public:
  static void Describe(Schema<ClassPurchaseManager>& s);

  int danceMoveId = 0;
  Ref<GameObject> DetailsPanel;
  Ref<GameObject> learnedMessage;
  int priceInCoinsInput = 0;
  Ref<Text> description;
  Ref<Text> priceInCoins;
  Ref<Button> currentButton;
  Ref<StoresUIManagement> storesUIManagement;
  Ref<MyGameManager> gameManager;
  Ref<Image> previewSpriteRenderer;  // the details panel's preview picture
  Sprite thisClassSprite;

  void ShowDetailsPanel();
  void HideDetailsPanel();
  void Validate() override;

  // The details panel's text for a dance move id, or null for any other id.
  static const char* DescriptionFor(int id);

 private:
  void ClickSound();
};

}  // namespace groove
