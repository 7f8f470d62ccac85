// The story screens' animation event: shows the tap hand and lets a tap count.
#include "run/StoryRewardScreen.h"

#include "freefall/InputManager.h"
#include "run/MyGameManager.h"

namespace groove {

void StoryRewardScreen::Describe(Schema<StoryRewardScreen>& s) {
  s.Field("inputManager", &StoryRewardScreen::inputManager)
      .Op("NextAnimationPossible", &StoryRewardScreen::NextAnimationPossible);
}

void StoryRewardScreen::NextAnimationPossible() {
  if (!inputManager || !inputManager->gameManager) return;
  const Ref<GameObject>& hand = inputManager->gameManager->storyHandIcon;
  if (!hand || hand->activeInHierarchy()) return;  // already waiting for the tap
  inputManager->canSwitchAnimation = true;
  hand->SetActive(true);
}

GROOVE_COMPONENT(StoryRewardScreen)

}  // namespace groove
