// Streaming music takes no heap once a track's stream is open: every stretch
// is made in the work memory the first one left, whichever song it is and
// wherever in the loop it starts.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bench/CountingAllocator.h"
#include "engine/audio/Synth.h"
#if __has_include(<SDL.h>)  // with the desktop host
#include <cstdlib>

#include "hosts/desktop/AudioMixer.h"
#endif

namespace groove::audio {
namespace {

constexpr int kRate = 48000;

TEST(MusicStreamAllocationTest, ReadingStretchesOfAnOpenTrackTakesNoHeap) {
  int tracks = 0;
  for (const std::string& name : Synth::ClipNames()) {
    if (!Synth::IsLoop(name)) continue;
    SCOPED_TRACE(name);
    ++tracks;
    MusicStream stream;
    ASSERT_TRUE(stream.Open(name, kRate));
    const long long frames = stream.Frames();
    const std::size_t stretch = kRate;  // a second, as the hosts read
    std::vector<int16_t> out(2 * stretch);
    stream.Read(0, stretch, out.data());
    const long long before = bench::Allocations();
    // Round the loop and on: across its end, and shorter stretches.
    for (long long at = kRate; at < frames + kRate; at += frames / 5)
      stream.Read(at, stretch, out.data());
    stream.Read(frames - kRate / 3, stretch, out.data());
    stream.Read(12345, 777, out.data());
    EXPECT_EQ(bench::Allocations() - before, 0);
  }
  EXPECT_GE(tracks, 4);
}

#if __has_include(<SDL.h>)
// The desktop mixer makes a track's stretches on its worker as the device
// plays them (SDL's dummy driver takes the mix at its pace): once the first
// ones are made, the next seconds of music cost no heap on any thread, the
// frames' Play calls included.
TEST(MusicStreamAllocationTest, TheMixerStreamsATrackWithoutTheHeap) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  AudioMixer mixer;
  ASSERT_TRUE(mixer.Open());
  const std::string clip = "music_normal";
  AudioList list;
  AudioVoice v;
  v.id = 1;
  v.clip = &clip;
  v.volume = 0.65f;
  v.loop = v.music = true;
  v.started = true;
  list.voices.push_back(v);
  // Frames of a playing track until `ms` have passed since it was first heard.
  Uint32 heard = 0;
  const auto playFor = [&](Uint32 ms) {
    for (int i = 0; i < 3000; ++i) {  // about thirty seconds at most
      mixer.Play(list);
      list.voices[0].started = false;
      if (!heard && mixer.Sounding() == 1) heard = SDL_GetTicks();
      if (heard && SDL_GetTicks() - heard >= ms) return;
      SDL_Delay(10);
    }
  };
  playFor(1500);  // heard, and the ring kept full a stretch at a time since
  ASSERT_NE(heard, 0u) << "the track plays";
  const long long before = bench::Allocations();
  playFor(1500 + 2500);  // two stretches made at the least
  EXPECT_EQ(bench::Allocations() - before, 0);
  EXPECT_EQ(mixer.Sounding(), 1);
  mixer.Close();
  unsetenv("SDL_AUDIODRIVER");
}
#endif

}  // namespace
}  // namespace groove::audio
