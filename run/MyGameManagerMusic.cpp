// The game manager's music: the fades between the normal, boss and story tracks.
#include "run/MyGameManager.h"

#include "dance/DanceMovesManager.h"
#include "engine/audio/AudioSource.h"
#include "run/MusicFade.h"

namespace groove {

namespace {

// The music player's tracks.
constexpr size_t kNormalTrack = 0, kBossTrack = 1, kStoryTrack = 2;

}  // namespace

void MyGameManager::BGMManagement() {
  const bool fightOn = danceMovesManager && !danceMovesManager->bossDanceBattleFinished;
  if (!BGM) {
    // Nothing to fade: a re-watch ends with its chain.
    if (!fightOn && storyRewardPhase == StoryRewardPhase::Ended) reWatchStory = false;
    return;
  }
  AudioSource& music = *BGM;
  size_t track;
  BGMState settled;
  if (fightOn && !reWatchStory) {
    track = kBossTrack;
    settled = BGMState::BossBGM;
  } else if (storyRewardPhase == StoryRewardPhase::Ended) {
    track = kNormalTrack;
    settled = BGMState::NormalBGM;
  } else if (reWatchStory) {
    track = kStoryTrack;
    settled = BGMState::StoryRewardBGM;
  } else {
    return;
  }
  if (currentBGMState == BGMState::FadingOut) {
    if (MusicFade::Out(music, bgmClips, track)) currentBGMState = BGMState::FadingIn;
  } else if (currentBGMState == BGMState::FadingIn && MusicFade::In(music)) {
    currentBGMState = settled;
    if (settled == BGMState::NormalBGM) reWatchStory = false;  // the re-watch is over
  }
}

}  // namespace groove
