// The desktop mixer's hold on clips: effects come ready at start, a music
// track streams while a voice names it and holds nothing once none does.
// SDL's dummy audio driver takes the mix, so no device is needed; its disk
// driver writes the mix to a file at the device's pace, which is what a
// player would hear.
#if __has_include(<SDL.h>)  // only built with the desktop host
#include "hosts/desktop/AudioMixer.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/audio/Synth.h"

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
    unsetenv("SDL_DISKAUDIOFILE");
  }
  // The list with one voice of `clip` (or none), played until `done` holds
  // or about thirty seconds have passed (a track is made on a worker thread,
  // slow in the sanitized build on a loaded machine); true when it held.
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
    for (int i = 0; i < 3000; ++i) {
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

class AudioMixerDiskTest : public AudioMixerTest {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", path_.c_str(), 1);
    ASSERT_TRUE(mixer_.Open());
  }
  const std::string path_ =
      testing::TempDir() + "groove-mixer-" + std::to_string(getpid()) + ".raw";
};

// Streamed a second at a time and mixed in on the audio thread, a track
// still reaches the device whole: from its first frame, sample for sample,
// across the joints of the stretches.
TEST_F(AudioMixerDiskTest, AStreamedTrackReachesTheDeviceSampleForSample) {
  const std::string story = "music_story";
  ASSERT_TRUE(PlayUntil(&story, 1, [&] { return mixer_.Sounding() == 1; }));
  const auto since = SDL_GetTicks();
  PlayUntil(&story, 1, [&] { return SDL_GetTicks() - since > 2600; });
  mixer_.Close();  // the file is complete
  std::FILE* f = std::fopen(path_.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  std::vector<float> heard;
  float buf[4096];
  for (std::size_t n; (n = std::fread(buf, sizeof(float), 4096, f)) > 0;)
    heard.insert(heard.end(), buf, buf + n);
  std::fclose(f);
  std::remove(path_.c_str());
  std::vector<int16_t> track;
  ASSERT_TRUE(audio::Synth::Render(story, AudioMixer::kRate, track));
  std::size_t first = 0;
  while (first < heard.size() && heard[first] == 0.f) ++first;
  first -= first % 2;
  const std::size_t frames = 2 * AudioMixer::kRate;  // past two joints
  ASSERT_GE(heard.size(), first + 2 * frames) << "two seconds of music reached the device";
  float worst = 0.f;
  for (std::size_t i = 0; i < 2 * frames; ++i)
    worst = std::max(worst, std::abs(heard[first + i] - track[i] * 0.65f / 32768.f));
  EXPECT_LT(worst, 1e-6f) << "the track as made, at the voice's volume, from its start";
}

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
