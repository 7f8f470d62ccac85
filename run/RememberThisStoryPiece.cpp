// Starts a re-watch: the episode itself (not a tip) on the story screen, with
// the story music.
#include "run/RememberThisStoryPiece.h"

#include <string>

#include "engine/core/Registry.h"
#include "run/MyGameManager.h"

namespace groove {

void RememberThisStoryPiece::Describe(Schema<RememberThisStoryPiece>& s) {
  s.Field("animationIndex", &RememberThisStoryPiece::animationIndex)
      .Field("gameManager", &RememberThisStoryPiece::gameManager)
      .Op("SetAnimationToReWatch", &RememberThisStoryPiece::SetAnimationToReWatch);
}

void RememberThisStoryPiece::Validate() {
  if (animationIndex < 0 || animationIndex > 3)
    throw LoadError("animationIndex: needs an episode from 0 to 3, has " +
                    std::to_string(animationIndex));
}

void RememberThisStoryPiece::SetAnimationToReWatch() {
  if (!gameManager) return;
  MyGameManager& gm = *gameManager;
  // Unviewed for the length of the chain, so the episode plays and not a
  // tip; the chain's end marks it viewed again.
  gm.storyRewardViewed[static_cast<size_t>(animationIndex)] = false;
  gm.currentStoryReward = animationIndex;
  gm.reWatchStory = true;
  gm.currentBGMState = MyGameManager::BGMState::FadingOut;
  if (gm.storyRewardPanel) gm.storyRewardPanel->SetActive(true);
  gm.storyRewardPhase = MyGameManager::StoryRewardPhase::GettingInfo;
  gm.triggerStoryRewardPanel = true;
}

GROOVE_COMPONENT(RememberThisStoryPiece)

}  // namespace groove
