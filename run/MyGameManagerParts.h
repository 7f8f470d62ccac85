// The game manager's own helpers and numbers, shared by its files (the run,
// deaths and breaks, music, story, back key); nothing outside them includes it.
#pragma once

#include <cstring>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "run/ScoreDigits.h"

namespace groove::manager_parts {

// The score as the labels show it, written over the label's own text: the
// HUD's label changes every frame, and its string keeps its capacity.
inline void SetScoreText(const Ref<Text>& t, float seconds) {
  if (!t) return;
  static constexpr char kPrefix[] = "Score: ";
  char buf[80];
  std::memcpy(buf, kPrefix, sizeof kPrefix - 1);
  size_t n = ScoreDigitsInto(seconds, buf + sizeof kPrefix - 1, sizeof buf - (sizeof kPrefix - 1));
  t->text.assign(buf, sizeof kPrefix - 1 + n);
}

inline void SetActive(const Ref<GameObject>& o, bool on) {
  if (o) o->SetActive(on);
}

inline void Play(const Ref<Animator>& a, const std::string& state) {
  if (a) a->Play(state);
}

inline void SetText(const Ref<Text>& t, std::string s) {
  if (t) t->text = std::move(s);
}

// Boss times before a move is picked: the first boss comes early until the
// first story episode has been seen.
constexpr float kFirstBossTime = 15;
constexpr float kLaterBossTime = 35;
constexpr float kTimeScaleStep = 0.2f;  // per frame, back towards the default

// A death puts the speeds back to the start of a run.
constexpr float kSpeedAfterDeath = 5;
constexpr float kParallaxAfterDeath = 3;

// Each later boss comes this long after the end of the last story.
constexpr float kBossTimeAfterStory = 25;

// The music player's tracks.
constexpr size_t kNormalTrack = 0, kBossTrack = 1, kStoryTrack = 2;

// How the story screen is framed, by episode (see StoryFrameFor).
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

constexpr float kBreakTimeReadSeconds = 1.5f;
constexpr float kGestureSecondsAfterDeath = 1.5f;

}  // namespace groove::manager_parts
