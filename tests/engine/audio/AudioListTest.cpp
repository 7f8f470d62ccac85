// The audio list the runtime hands the hosts: a start shows once, a sound
// that goes on shows as a voice every frame with its volume and time, and
// every way a sound can end shows once as a stop.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/audio/AudioList.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "support/TestWorld.h"

namespace groove {
namespace {

// A fresh fixture, and so a fresh world, is built for each test, which keeps voice ids and stops
// of one test out of the next.
class AudioListTest : public ::testing::Test {
 protected:
  // The source is returned with its clip set but not played, so a test chooses the frame on which
  // the sound starts.
  AudioSource* MakeSource(const char* clip, bool loop = false) {
    GameObject* go = world.Create("Speaker");
    auto* s = go->AddComponent<AudioSource>();
    s->clip.name = clip;
    s->loop = loop;
    return s;
  }
  // The list is fetched from the runtime at each call and describes the latest frame. Values to be
  // compared across frames are therefore copied out first, as with the first voice and its id
  // below.
  const AudioList& list() { return world.runtime().audioList(); }
  // Counting, rather than searching for one match, makes a stop listed twice in the same frame
  // fail as well.
  int Stops(uint64_t id) {
    return static_cast<int>(std::count(list().stops.begin(), list().stops.end(), id));
  }
  test::TestWorld world;
};

TEST_F(AudioListTest, AStartShowsOnceAndTheSoundGoesOnAsAVoice) {
  AudioSource* s = MakeSource("sfx_death");  // 1.5 s
  world.Frame();
  EXPECT_TRUE(list().voices.empty());
  s->Play();
  world.Frame(0.25);
  ASSERT_EQ(list().voices.size(), 1u);
  const AudioVoice first = list().voices[0];
  EXPECT_TRUE(first.started);
  EXPECT_EQ(*first.clip, "sfx_death");
  EXPECT_FALSE(first.loop);
  EXPECT_FALSE(first.music);
  EXPECT_FLOAT_EQ(first.time, 0.25f);
  int starts = 1;
  // The first frame left the voice at 0.25 s. Four more quarter seconds bring it to 1.25 s, still
  // short of the clip's 1.5 s, so no stop may appear inside this loop.
  for (int i = 0; i < 4; ++i) {
    world.Frame(0.25);
    ASSERT_EQ(list().voices.size(), 1u) << "frame " << i;
    EXPECT_EQ(list().voices[0].id, first.id) << "the same voice, frame " << i;
    starts += list().voices[0].started ? 1 : 0;
    EXPECT_TRUE(list().stops.empty());
  }
  EXPECT_EQ(starts, 1) << "a clip started on a frame shows as started once";
  EXPECT_FLOAT_EQ(list().voices[0].time, 1.25f);
  world.Frame(0.25);  // the clip's end
  EXPECT_TRUE(list().voices.empty());
  EXPECT_EQ(Stops(first.id), 1);
  world.Frame(0.25);
  EXPECT_EQ(Stops(first.id), 0) << "a stop shows once";
}

TEST_F(AudioListTest, AFadeShowsAsVolumesAndTheMuteSilencesEveryVoice) {
  const std::string& music = audio::Synth::ClipNames().front();
  // The test relies on the first listed clip being a loop, so this is asserted before anything is
  // built on it.
  ASSERT_TRUE(audio::Synth::IsLoop(music));
  AudioSource* s = MakeSource(music.c_str(), true);
  s->Play();
  std::vector<float> heard;
  // These steps are exact in binary, so the heard volumes can be compared with plain equality. The
  // last step also shows that a source at volume 0 keeps its voice.
  for (float v : {1.f, 0.75f, 0.5f, 0.25f, 0.f}) {
    s->volume = v;
    world.Frame();
    ASSERT_EQ(list().voices.size(), 1u);
    heard.push_back(list().voices[0].volume);
    EXPECT_TRUE(list().voices[0].music);
  }
  EXPECT_EQ(heard, (std::vector<float>{1.f, 0.75f, 0.5f, 0.25f, 0.f}));
  s->volume = 3;  // out of range: heard at full volume, never louder
  world.Frame();
  EXPECT_FLOAT_EQ(list().voices[0].volume, 1.f);

  world.runtime().SetAudioMuted(true);
  world.Frame();
  ASSERT_EQ(list().voices.size(), 1u) << "a muted listener does not stop the music";
  EXPECT_TRUE(list().muted);
  EXPECT_FALSE(list().voices[0].started);
  // Muting works through the gain: the voice stays listed and is not started again, while its gain
  // drops to 0. After unmuting the gain is 1, because the volume of 3 is still held at full.
  EXPECT_FLOAT_EQ(list().Gain(list().voices[0]), 0.f);
  world.runtime().SetAudioMuted(false);
  world.Frame();
  EXPECT_FLOAT_EQ(list().Gain(list().voices[0]), 1.f);
}

TEST_F(AudioListTest, ARestartIsAStopAndAStartOfTheSameVoice) {
  AudioSource* s = MakeSource("sfx_death");
  s->Play();
  world.Frame();
  const uint64_t id = list().voices.at(0).id;
  // Half a second of play moves the position away from zero, so the zero offset checked below can
  // only come from a rewind.
  world.Frame(0.5);
  s->Play();
  world.Frame();
  ASSERT_EQ(list().voices.size(), 1u);
  EXPECT_EQ(Stops(id), 1);
  EXPECT_TRUE(list().voices[0].started);
  EXPECT_EQ(list().voices[0].id, id);
  EXPECT_FLOAT_EQ(list().voices[0].StartOffset(), 0.f) << "from the start";
}

TEST_F(AudioListTest, EveryWayASoundEndsShowsOnceAsAStop) {
  // The label names the failing case in the messages, and the function ends the sound in the world
  // it is given.
  struct Case {
    const char* what;
    std::function<void(test::TestWorld&, AudioSource&)> end;
  };
  const std::vector<Case> cases = {
      {"Stop", [](test::TestWorld&, AudioSource& s) { s.Stop(); }},
      {"Pause", [](test::TestWorld&, AudioSource& s) { s.Pause(); }},
      {"component off", [](test::TestWorld&, AudioSource& s) { s.SetEnabled(false); }},
      {"object off", [](test::TestWorld&, AudioSource& s) { s.gameObject().SetActive(false); }},
      {"object destroyed",
       [](test::TestWorld& w, AudioSource& s) { w.scene().Destroy(&s.gameObject()); }},
      {"scene gone", [](test::TestWorld& w, AudioSource&) { w.runtime().SetScene(nullptr); }},
  };
  for (const Case& c : cases) {
    // Each case gets its own world, since some of them destroy the object or drop the scene. The
    // sound loops, so it can't run out by itself and the single stop must come from the case.
    test::TestWorld w;
    auto* s = w.Create("Speaker")->AddComponent<AudioSource>();
    s->clip.name = "sfx_death";
    s->loop = true;
    s->Play();
    w.Frame();
    const uint64_t id = w.runtime().audioList().voices.at(0).id;
    c.end(w, *s);
    w.Frame();
    // After the ending the source may no longer exist, so from here on only the runtime's list and
    // the saved id are used.
    const AudioList& l = w.runtime().audioList();
    EXPECT_TRUE(l.voices.empty()) << c.what;
    EXPECT_EQ(std::count(l.stops.begin(), l.stops.end(), id), 1) << c.what;
    w.Frame();
    EXPECT_TRUE(w.runtime().audioList().stops.empty()) << c.what;
  }
}

TEST_F(AudioListTest, APausedSoundResumesAsAStartFromWhereItWas) {
  AudioSource* s = MakeSource("sfx_death");
  s->Play();
  world.Frames(2, 0.25);
  s->Pause();
  world.Frame();
  s->UnPause();
  world.Frame(0.25);
  ASSERT_EQ(list().voices.size(), 1u);
  EXPECT_TRUE(list().voices[0].started);
  // Two frames of 0.25 s before the pause and one after the resume make 0.75 s. The frame spent
  // paused adds nothing, and unlike a restart the offset does not return to 0.
  EXPECT_FLOAT_EQ(list().voices[0].StartOffset(), 0.75f);
}

}  // namespace
}  // namespace groove
