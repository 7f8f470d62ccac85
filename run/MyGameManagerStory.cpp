// The game manager's story screens: an episode after a boss, and re-watching.
#include "run/MyGameManager.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "freefall/InputManager.h"
#include "run/MyGameManagerParts.h"

namespace groove {

using namespace manager_parts;

namespace {

// Each later boss comes this long after the end of the last story.
constexpr float kBossTimeAfterStory = 25;

// How the story screen is framed, by episode.
struct StoryFrame {
  const char* top;
  const char* bottom;
  int sortingOrder;
  float captionY;
};
constexpr StoryFrame kFirstEpisodeFrame{"Loop", "Loop3", 800, -143.f};
constexpr StoryFrame kSecretEpisodeFrame{"Loop5", "Loop6", 802, -157.3f};
constexpr StoryFrame kStoryFrame{"Loop2", "Loop4", 800, -157.3f};
constexpr float kStoryPictureY = 61.99999f;

}  // namespace

const StoryReward* MyGameManager::CurrentStoryRecord() const {
  if (currentStoryReward < 0 || static_cast<size_t>(currentStoryReward) >= storyRewardViewed.size())
    return nullptr;
  // A viewed episode is told as a tip; with no tips at all, as itself again.
  if (storyRewardViewed[static_cast<size_t>(currentStoryReward)] && !tips.empty()) {
    if (randomTip < 0 || static_cast<size_t>(randomTip) >= tips.size()) return nullptr;
    return &tips[static_cast<size_t>(randomTip)];
  }
  if (static_cast<size_t>(currentStoryReward) >= storyRewards.size()) return nullptr;
  return &storyRewards[static_cast<size_t>(currentStoryReward)];
}

void MyGameManager::BossBattleStoryRewardManagement() {
  if (!triggerStoryRewardPanel) return;
  if (inputManager) inputManager->StoryRewardTapManagement();
  switch (storyRewardPhase) {
    case StoryRewardPhase::GettingInfo:
      PrepareStoryScreen();
      break;
    case StoryRewardPhase::PlayingAnimations: {
      if (nextStoryAnimation) {
        if (currentPlayedAnimation < numberOfAnimations) {
          ++currentPlayedAnimation;
          ++currentTextDisplayed;
          if (inputManager) inputManager->canSwitchAnimation = false;
          nextStoryAnimation = false;
        } else {
          EndStoryChain();
        }
      }
      if (!storyRewardPanel || !storyRewardPanel->activeInHierarchy()) break;
      const StoryReward* record = CurrentStoryRecord();
      if (!record) break;
      Play(storyRewardAnimator,
           record->animationNamesInOrder[static_cast<size_t>(currentPlayedAnimation)]);
      const std::string& caption = record->storyTexts[static_cast<size_t>(currentTextDisplayed)];
      if (storyText && storyText->text != caption) storyText->text = caption;
      break;
    }
    case StoryRewardPhase::Ended:
      break;
  }
}

void MyGameManager::PrepareStoryScreen() {
  const bool known =
      currentStoryReward >= 0 && static_cast<size_t>(currentStoryReward) < storyRewardViewed.size();
  const bool viewed = known && storyRewardViewed[static_cast<size_t>(currentStoryReward)];
  const StoryFrame& frame = currentStoryReward == 0 && !viewed   ? kFirstEpisodeFrame
                            : currentStoryReward == 3 && !viewed ? kSecretEpisodeFrame
                                                                 : kStoryFrame;
  Play(topRewardBorderAnimator, frame.top);
  Play(bottomRewardBorderAnimator, frame.bottom);
  if (storyRewardContainer) {
    GameObject& c = *storyRewardContainer;
    c.localPosition = {c.position().x, kStoryPictureY, 0};
  }
  if (rewardTextBox)
    rewardTextBox->anchoredPosition = {rewardTextBox->anchoredPosition.x, frame.captionY};
  if (storyRewardsSpriteRenderer) storyRewardsSpriteRenderer->sortingOrder = frame.sortingOrder;

  // The tip is drawn once per reward and kept for its whole chain.
  if (viewed && !tips.empty() && !selectRandomTipOnce) {
    randomTip = random().Range(0, static_cast<int>(tips.size()));
    selectRandomTipOnce = true;
  }
  const StoryReward* record = CurrentStoryRecord();
  if (!record) {
    // A scene without this episode must not leave the run stuck behind the panel.
    log().Write("MyGameManager: no story record for episode " + std::to_string(currentStoryReward) +
                "; the story screen closes");
    EndStoryChain();
    return;
  }
  numberOfAnimations = record->numberOfAnimations;
  currentPlayedAnimation = 0;
  currentTextDisplayed = 0;
  storyRewardPhase = StoryRewardPhase::PlayingAnimations;
}

void MyGameManager::EndStoryChain() {
  if (currentStoryReward >= 0 && static_cast<size_t>(currentStoryReward) < storyRewardViewed.size())
    storyRewardViewed[static_cast<size_t>(currentStoryReward)] = true;
  if (currentStoryReward == 0) SetActive(reWatchButtonContainer, true);
  SetActive(storyRewardPanel, false);
  // A re-watch from the menu is no boss victory: the next run's boss keeps its time.
  if (!reWatchStory) {
    timeForBossBattle = timeForBossBattle + gameTime + kBossTimeAfterStory;
    if (bossProgress) bossProgress->maxValue = timeForBossBattle;
  }
  boss = false;
  triggerBossOnce = false;
  time().timeScale = defaultTimeScale;
  triggerStoryRewardPanel = false;
  if (inputManager) inputManager->canSwitchAnimation = false;
  selectRandomTipOnce = false;
  storyRewardPhase = StoryRewardPhase::Ended;
  nextStoryAnimation = false;
  currentBGMState = BGMState::FadingOut;
}

void MyGameManager::OpenReWatchPanel() {
  SetActive(reWatchPanel, true);
  backPhoneKeyState = BackPhoneKeyState::CloseRemember;
  if (storyRewardViewed.size() != reWatchAnimationButtons.size()) return;
  for (size_t i = 0; i < reWatchAnimationButtons.size(); ++i)
    if (reWatchAnimationButtons[i]) reWatchAnimationButtons[i]->interactable = storyRewardViewed[i];
}

void MyGameManager::CloseReWatchPanel() {
  // A re-watch runs until its chain has ended and the normal music is back:
  // cut short, it would leave the story screen over the menu, the music
  // half faded and the episode saved as unseen.
  if (triggerStoryRewardPanel || reWatchStory) return;
  SetActive(reWatchPanel, false);
  backPhoneKeyState = BackPhoneKeyState::CloseStores;
  reWatchStory = false;
}

}  // namespace groove
