// The story screen after a boss victory and from the re-watch panel, in the
// game scene: the chain by taps, its frame per episode, tips, the later
// boss time; and the music's fades between the three tracks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boss/BossRig.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "run/RememberThisStoryPiece.h"

namespace groove {
namespace {

using test::BossRig;
using BGM = MyGameManager::BGMState;
using Phase = MyGameManager::StoryRewardPhase;

// Builds an episode from its animation names. numberOfAnimations holds the last index, not the
// count, so three screens give 2. The list must not be empty, or that index would be -1.
StoryReward Record(std::vector<std::string> screens) {
  StoryReward r;
  r.numberOfAnimations = static_cast<int>(screens.size()) - 1;
  for (const std::string& s : screens) r.storyTexts.push_back("caption of " + s);
  // Moved last, because the loop above still reads the names for the captions.
  r.animationNamesInOrder = std::move(screens);
  return r;
}

// As the boss's last escape leaves it: the panel up and the story to run.
void OpenAfterVictory(BossRig& rig) {
  // Sets the state by hand instead of playing a fight. It leaves currentStoryReward and
  // storyRewardViewed alone, so a test chooses the episode before calling it. With boss set to
  // true, a test can see the end of the chain clear it.
  rig.gm->boss = true;
  rig.gm->storyRewardPanel->SetActive(true);
  rig.gm->storyRewardPhase = Phase::GettingInfo;
  rig.gm->triggerStoryRewardPanel = true;
}

Animator& Picture(BossRig& rig) {
  return *rig.gm->storyRewardAnimator;
}
GameObject& Hand(BossRig& rig) {
  return *rig.gm->storyHandIcon;
}

// A fresh touch once the screen's animation has shown the hand.
bool TapWhenAllowed(BossRig& rig) {
  // Waits up to 300 frames and returns false if the hand never shows, so wrap the call in
  // ASSERT_TRUE. The touch is ended in a frame of its own, which lets the next call begin a new
  // one; a finger that stays down does not count as a tap. Two frames have passed when this
  // returns.
  if (!rig.Until([&] { return Hand(rig).activeSelf(); }, 300)) return false;
  rig.world.TouchFrame(TouchPhase::Began, 540, 700);
  rig.world.TouchFrame(TouchPhase::Ended, 540, 700);
  return true;
}

TEST(StoryTest, TwoAsLastIndexShowsThreeScreensAndTheFourthTapEnds) {
  BossRig rig;
  // With 2 as the last index, two allowed taps move the screen from 0 to 1 to 2, and the next one
  // closes the panel.
  rig.gm->storyRewards[0] = Record({"Ep0Jump", "Ep0Spin", "Ep0Quiet"});
  OpenAfterVictory(rig);
  rig.world.Frames(2);
  EXPECT_EQ(rig.gm->storyRewardPhase, Phase::PlayingAnimations);
  std::vector<std::string> shown{Picture(rig).CurrentStateName()};
  EXPECT_EQ(rig.gm->storyText->text, "caption of Ep0Jump");

  // A touch before the hand shows is ignored, and so is a finger held down.
  rig.world.TouchFrame(TouchPhase::Began, 540, 700);
  // No Ended is sent during these frames, so the finger is still down when the hand may appear.
  // The index staying at 0 shows that neither the early touch nor the hold was taken.
  rig.world.Frames(20);
  EXPECT_EQ(rig.gm->currentPlayedAnimation, 0);
  for (int tap = 0; tap < 2; ++tap) {
    ASSERT_TRUE(TapWhenAllowed(rig));
    // The hand is hidden again by the tap, so each screen has to earn its own tap.
    EXPECT_FALSE(Hand(rig).activeSelf());
    rig.world.Frames(2);
    shown.push_back(Picture(rig).CurrentStateName());
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"Ep0Jump", "Ep0Spin", "Ep0Quiet"}));
  EXPECT_EQ(rig.gm->storyText->text, "caption of Ep0Quiet");
  EXPECT_TRUE(rig.gm->storyRewardPanel->activeSelf());
  // The early touch that was ignored counts as the first, and the two in the loop as the second
  // and third.
  ASSERT_TRUE(TapWhenAllowed(rig));  // the fourth
  EXPECT_FALSE(rig.gm->storyRewardPanel->activeSelf());
  EXPECT_EQ(rig.gm->storyRewardPhase, Phase::Ended);
  EXPECT_TRUE(rig.gm->storyRewardViewed[0]);
  EXPECT_TRUE(rig.gm->reWatchButtonContainer->activeSelf());
  EXPECT_FALSE(rig.gm->boss);
  // Only the start of the music's way back is checked here; the fade itself has its own tests
  // below.
  EXPECT_EQ(rig.gm->currentBGMState, BGM::FadingOut);
}

// One row of the frame table: the episode and whether it was already seen, then the two border
// animations, the sorting order and the caption's height that must result.
struct FrameCase {
  int episode;
  bool viewed;
  const char* top;
  const char* bottom;
  int order;
  float captionY;
};

class StoryFrameTest : public ::testing::TestWithParam<FrameCase> {};

TEST_P(StoryFrameTest, BordersOrderAndCaptionFollowTheEpisode) {
  const FrameCase c = GetParam();
  BossRig rig;
  // Both values have to be in place before the panel opens, because they decide between the
  // episode and a tip.
  rig.gm->currentStoryReward = c.episode;
  rig.gm->storyRewardViewed[static_cast<size_t>(c.episode)] = c.viewed;
  OpenAfterVictory(rig);
  rig.world.Frames(2);
  EXPECT_EQ(rig.gm->topRewardBorderAnimator->CurrentStateName(), c.top);
  EXPECT_EQ(rig.gm->bottomRewardBorderAnimator->CurrentStateName(), c.bottom);
  EXPECT_EQ(rig.gm->storyRewardsSpriteRenderer->sortingOrder, c.order);
  EXPECT_FLOAT_EQ(rig.gm->rewardTextBox->anchoredPosition.y, c.captionY);
  // The container's height is the same in each row, unlike the caption's.
  EXPECT_FLOAT_EQ(rig.gm->storyRewardContainer->localPosition.y, 61.99999f);
  // An episode already seen is replaced by the tip drawn into randomTip, so the first picture has
  // to come from that record instead.
  const StoryReward& played = c.viewed ? rig.gm->tips[static_cast<size_t>(rig.gm->randomTip)]
                                       : rig.gm->storyRewards[static_cast<size_t>(c.episode)];
  EXPECT_EQ(Picture(rig).CurrentStateName(), played.animationNamesInOrder[0]);
}

// The last two rows are episodes 0 and 3 seen before. They lose their own borders, order and
// caption height and take the frame of episodes 1 and 2, since a tip is shown in place of the
// story.
INSTANTIATE_TEST_SUITE_P(Episodes, StoryFrameTest,
                         ::testing::Values(FrameCase{0, false, "Loop", "Loop3", 800, -143.f},
                                           FrameCase{1, false, "Loop2", "Loop4", 800, -157.3f},
                                           FrameCase{2, false, "Loop2", "Loop4", 800, -157.3f},
                                           FrameCase{3, false, "Loop5", "Loop6", 802, -157.3f},
                                           FrameCase{0, true, "Loop2", "Loop4", 800, -157.3f},
                                           FrameCase{3, true, "Loop2", "Loop4", 800, -157.3f}));

TEST(StoryTest, TheTipStaysForItsChainAndIsDrawnAgainForTheNext) {
  BossRig rig;
  ASSERT_GE(rig.gm->tips.size(), 3u);
  rig.gm->storyRewardViewed[1] = true;
  rig.gm->currentStoryReward = 1;
  const size_t n = rig.gm->tips.size();
  // Queues the next random number in place of a real draw. With three tips it is 0.3343, and 3 *
  // 0.3343 is about 1.003, which cuts down to 1. Without the small addition, rounding could land
  // just under 1 and pick tip 0.
  rig.world.runtime().random.Queue(1.0 / static_cast<double>(n) + 1e-3);  // tip 1
  OpenAfterVictory(rig);
  rig.world.Frames(2);
  EXPECT_EQ(rig.gm->randomTip, 1);
  const StoryReward& tip = rig.gm->tips[1];
  // Runs up to and including numberOfAnimations, as that is the last index. The tip is checked
  // again on each screen, so a new draw in mid-chain would be caught.
  for (int screen = 0; screen <= tip.numberOfAnimations; ++screen) {
    EXPECT_EQ(Picture(rig).CurrentStateName(),
              tip.animationNamesInOrder[static_cast<size_t>(screen)]);
    EXPECT_EQ(rig.gm->randomTip, 1);
    ASSERT_TRUE(TapWhenAllowed(rig));
    rig.world.Frame();
  }
  EXPECT_EQ(rig.gm->storyRewardPhase, Phase::Ended);
  // Once this is cleared, the next reward may draw again; the second half of the test depends on
  // it.
  EXPECT_FALSE(rig.gm->selectRandomTipOnce);

  // Tip 0 differs from the 1 still stored, so keeping the old tip would fail the last check.
  rig.world.runtime().random.Queue(0);  // the next reward draws tip 0
  OpenAfterVictory(rig);
  rig.world.Frames(2);
  EXPECT_EQ(rig.gm->randomTip, 0);
}

TEST(StoryTest, WithoutTipsAViewedEpisodeIsToldAgain) {
  BossRig rig;
  // With no tips there is nothing to draw from, so the seen episode's own record has to supply
  // both picture and caption.
  rig.gm->tips.clear();
  rig.gm->storyRewardViewed[2] = true;
  rig.gm->currentStoryReward = 2;
  OpenAfterVictory(rig);
  rig.world.Frames(2);
  EXPECT_EQ(rig.gm->storyRewardPhase, Phase::PlayingAnimations);
  EXPECT_EQ(Picture(rig).CurrentStateName(), rig.gm->storyRewards[2].animationNamesInOrder[0]);
  EXPECT_EQ(rig.gm->storyText->text, rig.gm->storyRewards[2].storyTexts[0]);
}

TEST(StoryTest, TheEndOfTheChainSetsTheNextBossLater) {
  BossRig rig;
  // A single screen makes the last index 0, so the first allowed tap already ends the chain.
  rig.gm->storyRewards[0] = Record({"Ep0Jump"});
  rig.gm->timeForBossBattle = 15;
  rig.gm->gameTime = 40;
  rig.world.runtime().time.timeScale = 3;
  OpenAfterVictory(rig);
  // Set to true beforehand so that the check for false below proves a change. The time scale of 3
  // serves the same purpose for the return to the default.
  rig.gm->triggerBossOnce = true;
  ASSERT_TRUE(TapWhenAllowed(rig));
  EXPECT_FLOAT_EQ(rig.gm->timeForBossBattle, 80);
  // The progress bar's range has to follow the new boss time, or the bar would fill up at the old
  // one.
  EXPECT_FLOAT_EQ(rig.gm->bossProgress->maxValue, 80);
  EXPECT_FALSE(rig.gm->triggerBossOnce);
  EXPECT_FALSE(rig.gm->triggerStoryRewardPanel);
  EXPECT_EQ(rig.world.runtime().time.timeScale, rig.gm->defaultTimeScale);
}

// ---- the re-watch panel ----

RememberThisStoryPiece& EpisodeButton(BossRig& rig, int i) {
  // Goes from the button to the component on the same object, so a test can call what the button
  // stands for. The index counts the re-watch buttons from 0.
  return *rig.gm->reWatchAnimationButtons[static_cast<size_t>(i)]
              ->gameObject()
              .GetComponent<RememberThisStoryPiece>();
}

TEST(ReWatchTest, OpeningUnlocksTheSeenEpisodesOnly) {
  BossRig rig;
  rig.gm->storyRewardViewed = {true, false, true, false};
  rig.gm->OpenReWatchPanel();
  EXPECT_TRUE(rig.gm->reWatchPanel->activeSelf());
  EXPECT_EQ(rig.gm->backPhoneKeyState, MyGameManager::BackPhoneKeyState::CloseRemember);
  // Collected into one vector so that a single comparison covers both the number of buttons and
  // the state of each.
  std::vector<bool> open;
  for (const auto& b : rig.gm->reWatchAnimationButtons) open.push_back(b->interactable);
  EXPECT_EQ(open, rig.gm->storyRewardViewed);

  // With fewer buttons than episodes, none is changed.
  rig.gm->reWatchAnimationButtons.pop_back();
  // The seen flags are turned round, so if even the first three buttons were updated, button 0
  // would lock and button 1 would open. Both must keep their state from the first opening.
  rig.gm->storyRewardViewed = {false, true, false, true};
  rig.gm->OpenReWatchPanel();
  EXPECT_TRUE(rig.gm->reWatchAnimationButtons[0]->interactable);
  EXPECT_FALSE(rig.gm->reWatchAnimationButtons[1]->interactable);
}

TEST(ReWatchTest, AReWatchPlaysToItsEndAndLeavesTheBossTimeAlone) {
  BossRig rig;
  rig.gm->storyRewardViewed = {true, true, true, true};
  rig.gm->timeForBossBattle = 35;
  rig.gm->bossProgress->maxValue = 35;
  rig.gm->OpenReWatchPanel();
  EpisodeButton(rig, 3).SetAnimationToReWatch();
  // Picking an episode clears its seen flag for the length of the story. With the flag still set,
  // a tip would be played in its place.
  EXPECT_FALSE(rig.gm->storyRewardViewed[3]);
  EXPECT_TRUE(rig.gm->reWatchStory);
  rig.world.Frames(2);
  // Episode 3 has a frame of its own, so "Loop5" and 802 show that the story itself is running; a
  // tip would give "Loop2" and 800.
  EXPECT_EQ(rig.gm->topRewardBorderAnimator->CurrentStateName(), "Loop5");
  EXPECT_EQ(rig.gm->storyRewardsSpriteRenderer->sortingOrder, 802);

  // Closing mid-chain (its button or the back key) is refused: the story
  // and its music run on, and the episode stays seen.
  const int screens = rig.gm->numberOfAnimations + 1;
  for (int s = 0; s < screens; ++s) {
    // Alternates the two ways of closing: the back key on screens 0, 2 and so on, the close button
    // on the odd ones.
    if (s % 2)
      rig.gm->CloseReWatchPanel();
    else
      rig.world.BackFrame();  // the back key means the same in the re-watch panel
    EXPECT_TRUE(rig.gm->reWatchPanel->activeSelf());
    EXPECT_TRUE(rig.gm->reWatchStory);
    ASSERT_TRUE(TapWhenAllowed(rig));
  }
  EXPECT_FALSE(rig.gm->storyRewardPanel->activeSelf());
  EXPECT_TRUE(rig.gm->storyRewardViewed[3]);
  // After a victory the end of the chain moves the boss time. A re-watch must leave both the time
  // and the bar at 35.
  EXPECT_FLOAT_EQ(rig.gm->timeForBossBattle, 35);
  EXPECT_FLOAT_EQ(rig.gm->bossProgress->maxValue, 35);
  rig.gm->CloseReWatchPanel();
  EXPECT_TRUE(rig.gm->reWatchPanel->activeSelf()) << "the music is still fading back";
  // reWatchStory stays set until the music is back, and closing is refused for as long as it is.
  // The close just above therefore does nothing, while the same call after this wait works.
  ASSERT_TRUE(rig.Until([&] { return !rig.gm->reWatchStory; }, 120));
  EXPECT_EQ(rig.gm->currentBGMState, BGM::NormalBGM);
  EXPECT_EQ(rig.gm->BGM->clip.name, "music_normal");
  rig.gm->CloseReWatchPanel();
  EXPECT_FALSE(rig.gm->reWatchPanel->activeSelf());
  EXPECT_EQ(rig.gm->backPhoneKeyState, MyGameManager::BackPhoneKeyState::CloseStores);
}

// ---- music ----

// Frames until the music state leaves `from`; the volume after each.
std::vector<float> FadeFrames(BossRig& rig, BGM from) {
  // Gives up after 60 frames, so a stuck fade shows as a long list or a wrong state rather than an
  // endless loop. The frame that leaves the state is included. If the state is not the given one
  // at the start, the result is empty.
  std::vector<float> v;
  for (int i = 0; i < 60 && rig.gm->currentBGMState == from; ++i) {
    rig.world.Frame();
    v.push_back(rig.gm->BGM->volume);
  }
  return v;
}

TEST(MusicTest, BossTimeFadesToTheBossTrackFromItsStart) {
  BossRig rig;
  AudioSource& music = *rig.gm->BGM;
  music.volume = 0.65f;
  // Somewhere inside the track, so that the check for a time near 0 proves the boss track was
  // started afresh.
  music.time = 12;
  rig.gm->boss = true;  // the fight: both music steps are asked, only one acts
  rig.dance->bossDanceBattleFinished = false;
  rig.gm->currentBGMState = BGM::FadingOut;
  const std::vector<float> out = FadeFrames(rig, BGM::FadingOut);
  // Thirteen frames from 0.65 to silence mean steps of about 0.05. One more is allowed, because
  // repeated subtraction in floats may leave a tiny rest.
  EXPECT_GE(out.size(), 13u);
  EXPECT_LE(out.size(), 14u);
  for (float v : out) EXPECT_GE(v, 0) << "never below silence";
  EXPECT_EQ(music.clip.name, "music_boss");
  EXPECT_LT(music.time, 0.05f) << "from its beginning";
  const std::vector<float> in = FadeFrames(rig, BGM::FadingIn);
  EXPECT_GE(in.size(), 13u);
  EXPECT_LE(in.size(), 14u);
  EXPECT_EQ(rig.gm->currentBGMState, BGM::BossBGM);
  EXPECT_NEAR(music.volume, 0.65f, 1e-4);
  // Ten more frames after arrival show that the volume does not climb on once the fade is over.
  rig.world.Frames(10);
  EXPECT_NEAR(music.volume, 0.65f, 1e-4) << "steady";
}

TEST(MusicTest, AnOddStartingVolumeStillSettlesAtTheSteadyOne) {
  BossRig rig;
  AudioSource& music = *rig.gm->BGM;
  // Twelve steps of 0.05 leave 0.03, and the thirteenth would go to -0.02. The volume has to stop
  // at exactly 0, and the fade in has to end at 0.65 rather than return to 0.63.
  music.volume = 0.63f;  // not a whole number of steps
  // With the dance battle finished, the fade leads back to the normal track instead of the boss's.
  rig.dance->bossDanceBattleFinished = true;
  rig.gm->currentBGMState = BGM::FadingOut;
  FadeFrames(rig, BGM::FadingOut);
  EXPECT_EQ(music.volume, 0);
  FadeFrames(rig, BGM::FadingIn);
  EXPECT_EQ(rig.gm->currentBGMState, BGM::NormalBGM);
  EXPECT_NEAR(music.volume, 0.65f, 1e-4);
}

TEST(MusicTest, ARunThatNeverMeetsTheBossKeepsTheNormalTrack) {
  BossRig rig;
  AudioSource& music = *rig.gm->BGM;
  const float volume = music.volume;
  rig.world.Frames(120);
  EXPECT_EQ(music.clip.name, "music_normal");
  // An exact comparison, with no tolerance: outside a fade the volume must not be touched at all.
  EXPECT_EQ(music.volume, volume);
  EXPECT_EQ(rig.gm->currentBGMState, BGM::NormalBGM);
}

}  // namespace
}  // namespace groove
