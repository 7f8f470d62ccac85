// The desktop mixer's hold on clips: effects come ready at start, a music
// track is rendered when a voice first names it and let go once none does,
// so at most the track that plays is in memory. SDL's dummy audio driver
// takes the mix, so no device is needed.
#if __has_include(<SDL.h>)  // only built with the desktop host
#include "hosts/desktop/AudioMixer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace groove {
namespace {

class AudioMixerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(mixer_.Open());
  }
  void TearDown() override {
    mixer_.Close();
    unsetenv("SDL_AUDIODRIVER");
  }
  // The list with one voice of `clip` (or none), played until `done` holds
  // or about five seconds have passed; true when it held.
  template <class Done>
  bool PlayUntil(const std::string* clip, uint64_t id, Done done) {
    AudioList list;
    if (clip) {
      AudioVoice v;
      v.id = id;
      v.clip = clip;
      v.volume = 0.65f;
      v.loop = v.music = true;
      v.started = true;
      list.voices.push_back(v);
    }
    if (last_ && last_ != id) list.stops.push_back(last_);
    last_ = clip ? id : 0;
    for (int i = 0; i < 500; ++i) {
      mixer_.Play(list);
      if (done()) return true;
      list.stops.clear();
      if (!list.voices.empty()) list.voices[0].started = false;
      SDL_Delay(10);
    }
    return false;
  }
  AudioMixer mixer_;
  uint64_t last_ = 0;
};

TEST_F(AudioMixerTest, AMusicTrackIsHeldOnlyWhileAVoicePlaysIt) {
  const std::string normal = "music_normal", boss = "music_boss";
  ASSERT_TRUE(PlayUntil(&normal, 1, [&] { return mixer_.Sounding() == 1; }))
      << "the track is rendered on demand and then plays";
  EXPECT_EQ(mixer_.ClipsHeld(), 1);
  // A switch of tracks, as the music player's fade does: the old one goes.
  ASSERT_TRUE(PlayUntil(&boss, 2, [&] { return mixer_.Sounding() == 1; }));
  EXPECT_EQ(mixer_.ClipsHeld(), 1) << "only the boss track is held";
  ASSERT_TRUE(PlayUntil(nullptr, 0, [&] { return mixer_.Sounding() == 0; }));
  EXPECT_EQ(mixer_.ClipsHeld(), 0) << "silence holds no track";
  // And back: rendered again when next named.
  EXPECT_TRUE(PlayUntil(&normal, 3, [&] { return mixer_.Sounding() == 1; }));
}

TEST_F(AudioMixerTest, AClipThatCannotBeMadeIsReportedOnceAndNeverPlays) {
  const std::string missing = "music_nowhere";
  testing::internal::CaptureStderr();
  EXPECT_TRUE(PlayUntil(&missing, 1, [&] { return mixer_.Unplayable(missing); }));
  for (int i = 0; i < 5; ++i) PlayUntil(&missing, 1, [] { return true; });
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err, "groove: cannot synthesize clip music_nowhere\n");
  EXPECT_EQ(mixer_.ClipsHeld(), 0);
  EXPECT_EQ(mixer_.Sounding(), 0);
}

}  // namespace
}  // namespace groove
#endif
