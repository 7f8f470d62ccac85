// Audio sources: play, stop, pause, real-time playback that stops or wraps
// at the clip's end, and what enabling and disabling does.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "support/TestWorld.h"

namespace groove {
namespace {

class AudioSourceTest : public ::testing::Test {
 protected:
  // The new source is silent; each test starts it itself. The clip is given by name, and its
  // length decides when playback stops or wraps.
  AudioSource* MakeSource(const char* clip, bool loop) {
    GameObject* go = world.Create("Speaker");
    auto* s = go->AddComponent<AudioSource>();
    s->clip.name = clip;
    s->loop = loop;
    return s;
  }
  test::TestWorld world;
};

TEST_F(AudioSourceTest, PlayRestartsFromZeroAndRaisesTheSerial) {
  AudioSource* s = MakeSource("sfx_death", false);  // 1.5 s
  s->Play();
  EXPECT_TRUE(s->isPlaying);
  // Kept so the restart can be measured against it. Playing again leaves isPlaying true, so only
  // the serial and the rewound time show that anything happened.
  unsigned serial = s->playSerial;
  world.Frames(3, 0.25);
  EXPECT_FLOAT_EQ(s->time, 0.75f);
  s->Play();
  EXPECT_FLOAT_EQ(s->time, 0.f);
  EXPECT_EQ(s->playSerial, serial + 1) << "a restart the host can see";
  s->Stop();
  EXPECT_FALSE(s->isPlaying);
  // A stopped source must not move on; the frame would otherwise take time to 0.25.
  world.Frame(0.25);
  EXPECT_FLOAT_EQ(s->time, 0.f);
}

TEST_F(AudioSourceTest, PlaysOnRealTimeAndStopsOrWrapsAtTheEnd) {
  AudioSource* once = MakeSource("sfx_death", false);  // 1.5 s
  AudioSource* looped = MakeSource("sfx_death", true);
  once->Play();
  looped->Play();
  world.runtime().time.timeScale = 0;
  // Five steps of 0.25 s make 1.25 s, just short of the 1.5 s clip.
  world.Frames(5, 0.25);
  EXPECT_FLOAT_EQ(once->time, 1.25f) << "audio goes on while time stands still";
  // The sixth step lands exactly on 1.5 s, which already counts as the end: the one-shot stops and
  // rewinds, and the looped source wraps to 0 and goes on to 0.75 three frames later.
  world.Frame(0.25);
  EXPECT_FALSE(once->isPlaying) << "reached the end";
  EXPECT_FLOAT_EQ(once->time, 0.f);
  EXPECT_TRUE(looped->isPlaying);
  EXPECT_FLOAT_EQ(looped->time, 0.f);
  world.Frames(3, 0.25);
  EXPECT_FLOAT_EQ(looped->time, 0.75f);
  EXPECT_FALSE(once->isPlaying);
}

TEST_F(AudioSourceTest, PauseKeepsThePositionAndUnPauseOnlyResumesAPause) {
  AudioSource* s = MakeSource("sfx_death", false);
  // Called before any Play. Resuming is tied to an earlier Pause, so it cannot start a source by
  // itself.
  s->UnPause();
  EXPECT_FALSE(s->isPlaying) << "nothing to resume";
  s->Play();
  world.Frame(0.25);
  s->Pause();
  EXPECT_FALSE(s->isPlaying);
  // Time passed while paused is not made up: playback resumes at 0.25 and is at 0.5 one frame
  // later.
  world.Frames(2, 0.25);
  EXPECT_FLOAT_EQ(s->time, 0.25f);
  s->UnPause();
  EXPECT_TRUE(s->isPlaying);
  world.Frame(0.25);
  EXPECT_FLOAT_EQ(s->time, 0.5f);
}

TEST_F(AudioSourceTest, EnablingPlaysOnAwakeSourcesAndDisablingSilences) {
  GameObject* go = world.Create("Music");
  // Switched off before the source is added, so that clip, loop and playOnAwake are all set by the
  // time the source is first enabled.
  go->SetActive(false);
  auto* s = go->AddComponent<AudioSource>();
  s->clip.name = "music_normal";
  s->loop = true;
  s->playOnAwake = true;
  EXPECT_FALSE(s->isPlaying);
  go->SetActive(true);
  EXPECT_TRUE(s->isPlaying);
  world.Frame(0.25);
  // Unlike Pause, switching off rewinds to 0. Switching on again is therefore a new start, and the
  // serial goes up by one.
  go->SetActive(false);
  EXPECT_FALSE(s->isPlaying);
  EXPECT_FLOAT_EQ(s->time, 0.f);
  unsigned serial = s->playSerial;
  go->SetActive(true);
  EXPECT_TRUE(s->isPlaying);
  EXPECT_EQ(s->playSerial, serial + 1);

  AudioSource* none = MakeSource("", false);
  none->Play();
  EXPECT_FALSE(none->isPlaying) << "no clip, nothing to play";
}

}  // namespace
}  // namespace groove
