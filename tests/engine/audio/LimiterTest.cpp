// The mix limiter: the game's loudest effects played at once must not clip,
// and what is quiet enough must pass untouched.
#include "engine/audio/Limiter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/Synth.h"

namespace groove::audio {
namespace {

constexpr int kRate = 48000;

float Peak(const std::vector<float>& mix) {
  float peak = 0;
  for (float v : mix) peak = std::max(peak, std::abs(v));
  return peak;
}

// Adds a clip at a volume from a start time, as a host's mixer does.
void AddClip(std::vector<float>& mix, const std::string& name, float volume, double at) {
  std::vector<int16_t> pcm;
  ASSERT_TRUE(Synth::Render(name, kRate, pcm)) << name;
  const auto start = static_cast<std::size_t>(at * kRate) * 2;
  if (mix.size() < start + pcm.size()) mix.resize(start + pcm.size(), 0.f);
  for (std::size_t i = 0; i < pcm.size(); ++i)
    mix[start + i] += volume * static_cast<float>(pcm[i]) / 32768.f;
}

TEST(LimiterTest, TheLoudestEffectsTogetherStayUnderTheCeiling) {
  // The scene plays effects at 0.8 on two players and the music at 0.5; a
  // busy moment stacks a drill hit, a won battle, a death, the boss beam and
  // a run of coins on the music.
  std::vector<float> mix;
  AddClip(mix, "music_boss", 0.5f, 0.0);
  for (const char* fx : {"sfx_boss_beam", "sfx_win", "sfx_death", "sfx_drill_hit", "sfx_gesture"})
    AddClip(mix, fx, 0.8f, 0.5);
  for (int i = 0; i < 6; ++i) AddClip(mix, "sfx_coin", 0.8f, 0.5 + 0.05 * i);
  mix.resize(static_cast<std::size_t>(3 * kRate) * 2);  // the busy moment and a little after
  ASSERT_GT(Peak(mix), 1.f) << "the case must be one that clips without a limiter";

  Limiter limiter(kRate);
  // In blocks of the size a sound card asks for, as the hosts call it.
  for (std::size_t f = 0; f < mix.size() / 2; f += 1024)
    limiter.Process(mix.data() + 2 * f, std::min<std::size_t>(1024, mix.size() / 2 - f));
  EXPECT_LE(Peak(mix), limiter.settings().ceiling);
  for (float v : mix) ASSERT_TRUE(std::isfinite(v));
}

TEST(LimiterTest, QuietSoundPassesUntouchedAndTheGainComesBackAfterAPeak) {
  Limiter limiter(kRate);
  std::vector<float> tone(static_cast<std::size_t>(kRate) * 2);
  for (std::size_t f = 0; f < tone.size() / 2; ++f)
    tone[2 * f] = tone[2 * f + 1] = 0.6f * static_cast<float>(std::sin(f * 0.05));
  std::vector<float> out = tone;
  limiter.Process(out.data(), out.size() / 2);
  EXPECT_EQ(out, tone);

  // A burst four times full scale, then the quiet tone again: the burst is
  // held under the ceiling, and half a second later the tone is whole again.
  std::vector<float> burst(2400 * 2, 4.f);
  limiter.Process(burst.data(), burst.size() / 2);
  EXPECT_LE(Peak(burst), limiter.settings().ceiling);
  EXPECT_GT(Peak(burst), limiter.settings().threshold);  // limited, not silenced
  out = tone;
  limiter.Process(out.data(), out.size() / 2);
  EXPECT_LT(std::abs(out[2 * 100]), std::abs(tone[2 * 100]) * 0.9f);  // still letting go just after
  EXPECT_NEAR(limiter.gain(), 1.f, 1e-3f);
}

TEST(LimiterTest, SettingsOutOfOrderAreBroughtIntoRange) {
  Limiter::Settings s;
  s.ceiling = 3.f;    // past full scale
  s.threshold = 5.f;  // over the ceiling
  s.releaseSeconds = 0;
  Limiter limiter(kRate, s);
  EXPECT_LE(limiter.settings().ceiling, 1.f);
  EXPECT_LE(limiter.settings().threshold, limiter.settings().ceiling);
  std::vector<float> loud(200, 2.f);
  limiter.Process(loud.data(), loud.size() / 2);
  EXPECT_LE(Peak(loud), 1.f);
}

}  // namespace
}  // namespace groove::audio
