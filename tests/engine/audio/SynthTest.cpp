// Checks the synthesized clips as a listener would notice faults: wrong
// length, clicks where a loop wraps, clipping, DC, effects that stop with a
// pop, and names or rates that must be refused.
#include "engine/audio/Synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/AssetLibrary.h"
#include "engine/core/LoadError.h"

namespace groove::audio {
namespace {

// Seconds are turned into frames with this rate below: half a second is 22050 frames and 2 ms are
// 88.
constexpr int kRate = 44100;

// Rendering is the slow part, so each clip is rendered once for all tests.
const std::vector<int16_t>& Rendered(const std::string& name) {
  // A map keeps references to its values valid while other clips are added, so a test may hold one
  // clip's samples and ask for another.
  static std::map<std::string, std::vector<int16_t>> cache;
  auto it = cache.find(name);
  if (it == cache.end()) {
    std::vector<int16_t> samples;
    EXPECT_TRUE(Synth::Render(name, kRate, samples)) << name;
    it = cache.emplace(name, std::move(samples)).first;
  }
  return it->second;
}

// Picks every second sample from the channel's own offset: channel 0 takes samples 0, 2, 4 and
// channel 1 takes 1, 3, 5.
std::vector<int> Channel(const std::vector<int16_t>& interleaved, std::size_t ch) {
  std::vector<int> out;
  for (std::size_t i = ch; i < interleaved.size(); i += 2) out.push_back(interleaved[i]);
  return out;
}

bool IsMusic(const std::string& name) {
  // Searching backwards from position 0 can match only at the very start, which makes this a
  // prefix test.
  return name.rfind("music_", 0) == 0;
}

TEST(SynthTest, ListsExactlyTheGameClips) {
  const std::vector<std::string> expected = {
      "music_normal", "music_boss",      "music_story", "music_prototype", "sfx_click",
      "sfx_coin",     "sfx_reward_coin", "sfx_gesture", "sfx_drill_hit",   "sfx_intro_letters",
      "sfx_death",    "sfx_boss_beam",   "sfx_win"};
  // Vector equality checks the order as well as the names, so a clip added, dropped or moved fails
  // here.
  EXPECT_EQ(Synth::ClipNames(), expected);
  for (const std::string& name : expected) EXPECT_EQ(Synth::IsLoop(name), IsMusic(name)) << name;
}

TEST(SynthTest, EveryClipRendersStereoOfItsAnnouncedLength) {
  for (const std::string& name : Synth::ClipNames()) {
    SCOPED_TRACE(name);
    const double seconds = Synth::ClipLength(name);
    EXPECT_GT(seconds, 0.05);
    EXPECT_LT(seconds, IsMusic(name) ? 40.0 : 3.0);
    const auto& samples = Rendered(name);
    ASSERT_EQ(samples.size() % 2, 0u);
    const double frames = static_cast<double>(samples.size() / 2);
    // A length in seconds need not fall on a whole frame, so one frame of rounding is allowed. The
    // announced frame count below gets no such allowance and must match the rendered one exactly.
    EXPECT_LE(std::abs(frames - seconds * kRate), 1.0);
    EXPECT_EQ(Synth::ClipFrames(name, kRate), static_cast<long long>(frames));
  }
}

TEST(SynthTest, LengthFollowsTheSampleRate) {
  // The lowest supported rate is included, so the length is checked at the edge of the range and
  // not only at common rates.
  for (int rate : {Synth::kMinSampleRate, 22050, 48000}) {
    std::vector<int16_t> samples;
    ASSERT_TRUE(Synth::Render("sfx_coin", rate, samples)) << rate;
    EXPECT_LE(
        std::abs(static_cast<double>(samples.size() / 2) - Synth::ClipLength("sfx_coin") * rate),
        1.0)
        << rate;
  }
}

TEST(SynthTest, RejectsUnknownNamesAndLeavesNothingBehind) {
  // Most of these are near misses: a bare prefix, a capital letter, a trailing space, a plural. A
  // name must match exactly to be accepted.
  for (const char* name : {"", "music", "Music_normal", "sfx_coin ", "sfx_coins", "bgm_normal"}) {
    SCOPED_TRACE(name);
    // The vector starts with samples in it, so finding it empty proves that the refused render
    // cleared it.
    std::vector<int16_t> samples = {1, 2, 3};
    EXPECT_FALSE(Synth::Render(name, kRate, samples));
    EXPECT_TRUE(samples.empty());
    // An unknown clip reports a negative length and a frame count of -1, which a caller can tell
    // from a clip of length zero.
    EXPECT_LT(Synth::ClipLength(name), 0.0);
    EXPECT_EQ(Synth::ClipFrames(name, kRate), -1);
    EXPECT_FALSE(Synth::IsLoop(name));
  }
}

TEST(SynthTest, RejectsUnsupportedSampleRates) {
  // The last two rates lie one step outside the supported range. The highest rate itself is
  // accepted at the end of the test, so that bound is inclusive.
  for (int rate : {0, -44100, Synth::kMinSampleRate - 1, Synth::kMaxSampleRate + 1}) {
    std::vector<int16_t> samples = {1, 2};
    EXPECT_FALSE(Synth::Render("sfx_click", rate, samples)) << rate;
    EXPECT_TRUE(samples.empty());
    EXPECT_EQ(Synth::ClipFrames("sfx_click", rate), -1);
  }
  std::vector<int16_t> samples;
  EXPECT_TRUE(Synth::Render("sfx_click", Synth::kMaxSampleRate, samples));
}

TEST(SynthTest, LevelsAreLoudButNeverReachFullScaleAndCarryNoDc) {
  for (const std::string& name : Synth::ClipNames()) {
    SCOPED_TRACE(name);
    const auto& samples = Rendered(name);
    int peak = 0;
    // Both arguments of max must have the same type, and as an int even -32768 has a positive
    // counterpart.
    for (int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_LT(peak, 32000);  // headroom: no sample, let alone a run, clips
    if (IsMusic(name)) {
      EXPECT_GT(peak, 16000);  // effects are levelled by loudness below
    }
    // The mean is taken for each channel apart, because opposite offsets on the left and right
    // would cancel in a common one.
    for (std::size_t ch = 0; ch < 2; ++ch) {
      const auto x = Channel(samples, ch);
      double sum = 0.0;
      for (int v : x) sum += v;
      EXPECT_LT(std::abs(sum / static_cast<double>(x.size())), 40.0) << "channel " << ch;
    }
  }
}

// Gives the mean square of both channels in decibels relative to full scale. A steady 16384 is
// half of full scale, its mean square is 0.25, and the result is about -6 dB. The clip must hold
// some sound, since silence has no finite level.
double RmsDb(const std::vector<int16_t>& samples) {
  double sum = 0.0;
  for (int16_t s : samples) sum += static_cast<double>(s) * s;
  return 10.0 * std::log10(sum / static_cast<double>(samples.size()) / (32768.0 * 32768.0));
}

// Loudness is what a player hears: the coin, played most often, was once
// 10 dB over the others because its peak alone was levelled.
TEST(SynthTest, EffectsSitAtOneLoudnessAndTheCoinIsNotOverIt) {
  std::vector<double> levels;
  for (const std::string& name : Synth::ClipNames())
    if (!IsMusic(name)) levels.push_back(RmsDb(Rendered(name)));
  // A copy is sorted because the levels themselves must stay in clip order for the second loop.
  // With nine effects the median is the sorted entry at index 4.
  std::vector<double> sorted = levels;
  std::sort(sorted.begin(), sorted.end());
  const double median = sorted[sorted.size() / 2];
  // This index counts effects only. It moves on at the end of the loop body, which music skips,
  // and so stays in step with the levels.
  std::size_t i = 0;
  for (const std::string& name : Synth::ClipNames()) {
    if (IsMusic(name)) continue;
    SCOPED_TRACE(name);
    EXPECT_NEAR(levels[i], median, 3.0);
    // Other effects may lie 3 dB to either side of the median, but the coin may be at most 0.5 dB
    // above it.
    if (name == "sfx_coin") {
      EXPECT_LE(levels[i], median + 0.5);
    }
    ++i;
  }
}

// A click where the loop wraps is a step from the last to the first sample
// larger than nearly all the steps inside the music.
TEST(SynthTest, MusicLoopsJoinWithoutAClick) {
  for (const char* name : {"music_normal", "music_boss", "music_story", "music_prototype"}) {
    SCOPED_TRACE(name);
    for (std::size_t ch = 0; ch < 2; ++ch) {
      const auto x = Channel(Rendered(name), ch);
      ASSERT_GT(x.size(), 1000u);
      std::vector<int> steps;
      for (std::size_t i = 1; i < x.size(); ++i) steps.push_back(std::abs(x[i] - x[i - 1]));
      // Puts the 99th percentile in its place without sorting everything: of 1000 steps, the one
      // at index 990 has no larger step before it and no smaller one after it.
      std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
      const int typical = steps[steps.size() * 99 / 100];
      const int joint = std::abs(x.front() - x.back());
      EXPECT_LE(joint, typical) << "channel " << ch;
      // A fixed limit is needed besides the relative one, since in music full of large steps a
      // joint of the same size would pass the first check.
      EXPECT_LT(joint, 32768 / 10) << "channel " << ch;
      // The loop is full to its end: no silent gap before the wrap.
      double energy = 0.0;
      for (std::size_t i = x.size() - kRate / 2; i < x.size(); ++i)
        energy += static_cast<double>(x[i]) * x[i];
      EXPECT_GT(std::sqrt(energy / (kRate / 2)), 1000.0) << "channel " << ch;
    }
  }
}

TEST(SynthTest, MusicIsStereo) {
  for (const char* name : {"music_normal", "music_boss", "music_story", "music_prototype"}) {
    const auto& s = Rendered(name);
    // The sample count is twice the frame count, so a quarter of it is half the frames: left and
    // right must differ in more than half of them.
    std::size_t differing = 0;
    for (std::size_t i = 0; i + 1 < s.size(); i += 2) differing += s[i] != s[i + 1];
    EXPECT_GT(differing, s.size() / 4) << name;
  }
}

TEST(SynthTest, EffectsStartAndEndInSilence) {
  for (const std::string& name : Synth::ClipNames()) {
    if (IsMusic(name)) continue;
    SCOPED_TRACE(name);
    const auto& s = Rendered(name);
    for (std::size_t ch = 0; ch < 2; ++ch) {
      const auto x = Channel(s, ch);
      // The start may carry a small first step, while the end must be almost exactly zero, where
      // an effect would otherwise break off with a pop.
      EXPECT_LE(std::abs(x.front()), 200) << "channel " << ch;
      EXPECT_LE(std::abs(x.back()), 2) << "channel " << ch;
      // The last 2 ms fade out rather than stop.
      int tail = 0;
      // 2 ms are 88 samples per channel, far fewer than the shortest clip the length test allows,
      // so the start index can't wrap below zero.
      for (std::size_t i = x.size() - kRate / 500; i < x.size(); ++i) {
        tail = std::max(tail, std::abs(x[i]));
      }
      EXPECT_LT(tail, 800) << "channel " << ch;
    }
  }
}

TEST(SynthTest, RenderingIsDeterministic) {
  for (const char* name : {"music_story", "sfx_drill_hit", "sfx_reward_coin"}) {
    std::vector<int16_t> again;
    // Rendering goes around the cache here, because comparing the cached samples with themselves
    // would prove nothing.
    ASSERT_TRUE(Synth::Render(name, kRate, again));
    EXPECT_EQ(again, Rendered(name)) << name;
  }
}

// A host that streams the music hears exactly the whole loop's samples,
// whichever stretches it asks for: across the loop's end, from before its
// start, a single frame, the whole loop from its middle.
TEST(SynthTest, AStreamedTrackHoldsTheWholeLoopsSamples) {
  const std::string name = "music_story";
  const std::vector<int16_t>& whole = Rendered(name);
  const auto frames = static_cast<long long>(whole.size() / 2);
  MusicStream stream;
  ASSERT_TRUE(stream.Open(name, kRate));
  // The expected positions below wrap by this count, so a different length ends the test at once.
  ASSERT_EQ(stream.Frames(), frames);
  struct Stretch {
    long long position;
    long long frames;
  };
  // The second stretch starts 14700 frames before the loop's end and asks for 44100, so its last
  // 29400 frames come from the beginning of the loop.
  for (Stretch s : {Stretch{0, kRate}, Stretch{frames - kRate / 3, kRate}, Stretch{-5, 10},
                    Stretch{frames + 7, 1}, Stretch{frames / 2, frames}, Stretch{12345, 777}}) {
    SCOPED_TRACE(testing::Message() << "from " << s.position << ", " << s.frames << " frames");
    // The buffer is filled with ones, so samples the stream fails to write show up as differences
    // wherever the track holds another value.
    std::vector<int16_t> got(static_cast<std::size_t>(s.frames) * 2, 1);
    stream.Read(s.position, static_cast<std::size_t>(s.frames), got.data());
    std::size_t differing = 0;
    for (long long k = 0; k < s.frames; ++k) {
      // The remainder of a negative number is negative in C++. Position -5 stays -5 after the
      // first remainder, and adding the length and reducing again gives the fifth frame from the
      // end.
      const long long f = ((s.position + k) % frames + frames) % frames;
      for (std::size_t ch = 0; ch < 2; ++ch)
        differing += got[static_cast<std::size_t>(2 * k) + ch] !=
                     whole[static_cast<std::size_t>(2 * f) + ch];
    }
    EXPECT_EQ(differing, 0u);
  }
}

TEST(SynthTest, OnlyMusicAtASupportedRateStreams) {
  MusicStream stream;
  // One reason for refusal per entry: an effect, an unknown music name, and a known track at a
  // rate just below the range.
  for (auto [name, rate] : {std::pair<const char*, int>{"sfx_coin", kRate},
                            {"music_nope", kRate},
                            {"music_boss", Synth::kMinSampleRate - 1}}) {
    EXPECT_FALSE(stream.Open(name, rate)) << name << " at " << rate;
    EXPECT_FALSE(stream.isOpen());
    // Filled with ones so that the zeros expected below must have been written by the read.
    std::vector<int16_t> got(8, 1);
    stream.Read(0, 4, got.data());
    EXPECT_EQ(got, std::vector<int16_t>(8, 0)) << "a closed stream is silent";
  }
}

std::uint64_t Fnv1a(const std::vector<int16_t>& samples) {
  std::uint64_t h = 1469598103934665603ull;
  for (int16_t v : samples) h = (h ^ static_cast<std::uint16_t>(v)) * 1099511628211ull;
  return h;
}

// Every clip's samples are pinned, at 44.1 and 48 kHz: a change to the
// synthesizer or to an audio file that moves a single sample shows here. A
// sound changed on purpose gets its new hashes written in.
TEST(SynthTest, EveryClipMakesExactlyItsPinnedSamples) {
  struct Pinned {
    const char* name;
    std::uint64_t at44100, at48000;
  };
  const std::vector<Pinned> pinned = {
      {"music_normal", 0xfc48ef3fd2dc177dull, 0x1d38f24f8a67c488ull},
      {"music_boss", 0xf9d4a9d35641deb4ull, 0x8faa2a82473bca05ull},
      {"music_story", 0xd4267d958f39669eull, 0xe01d05800404f8dcull},
      {"music_prototype", 0x51948e7ef760bee1ull, 0xadb4f434a44c6642ull},
      {"sfx_click", 0x9f0ff6385b9179b7ull, 0x347c20b6f4e05847ull},
      {"sfx_coin", 0x7eb0ae237d9aad08ull, 0x5cfc6d9210d30ca6ull},
      {"sfx_reward_coin", 0x5291032c84c13583ull, 0xf68f616106a563daull},
      {"sfx_gesture", 0x43d37bf4ea7d7f4dull, 0xb3ecbd39c001c21aull},
      {"sfx_drill_hit", 0x787f417e67080b6eull, 0xbe462f017c16f78dull},
      {"sfx_intro_letters", 0x0c2eddfe08fd2e0eull, 0xdaad575495bba013ull},
      {"sfx_death", 0xe5877a62e3c87c49ull, 0x35922a804a5bf513ull},
      {"sfx_boss_beam", 0x0a05a11cf8af4fd3ull, 0xccdf609f08906adbull},
      {"sfx_win", 0xfb117442515c138full, 0x3f140430951232a4ull},
  };
  ASSERT_EQ(pinned.size(), Synth::ClipNames().size());
  for (const Pinned& p : pinned) {
    SCOPED_TRACE(p.name);
    EXPECT_EQ(Fnv1a(Rendered(p.name)), p.at44100);
    std::vector<int16_t> at48000;
    ASSERT_TRUE(Synth::Render(p.name, 48000, at48000));
    EXPECT_EQ(Fnv1a(at48000), p.at48000);
  }
}

// A song file with one good song, for the bad ones below to change.
std::string SongFile(const std::string& song, const std::string& more = "") {
  return R"({"songs": [)" + song + more + "]}";
}
const std::string kGoodSong =
    R"({"name": "music_test", "bpm": 120, "bars": 4, "chords": ["C", "F#m"], "tracks": [)"
    R"({"part": "drum", "instrument": "hat", "decay": 9, "length": 300, "gain": 0.5,)"
    R"( "pan": 0, "spread": 0, "echo": 0, "bars": ["x...o...x...x..."]},)"
    R"({"part": "melody", "instrument": "lead", "gain": 0.3, "pan": 0, "spread": 0,)"
    R"( "echo": 0.3, "bars": ["C5 - - - Bb4 - . . C#5 - - - . . . ."]}]})";

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  text.replace(text.find(from), from.size(), to);
  return text;
}

// Each file is refused by `load`, with a message that starts with the
// file's name and holds the words wanted.
void ExpectEachRefused(void (*load)(std::string_view, const std::string&), const std::string& file,
                       const std::vector<std::pair<std::string, std::string>>& cases) {
  for (const auto& [json, wanted] : cases) {
    try {
      load(json, file);
      ADD_FAILURE() << "accepted: " << json;
    } catch (const LoadError& e) {
      EXPECT_NE(std::string(e.what()).find(wanted), std::string::npos)
          << "wanted \"" << wanted << "\" in: " << e.what();
      EXPECT_EQ(std::string(e.what()).rfind(file + ": ", 0), 0u) << e.what();
    }
  }
}

// A bad song file is refused whole, and the message names the file and the
// field; the songs in use stay.
TEST(SynthTest, ABadSongFileNamesTheFileAndTheField) {
  const double normal = Synth::ClipLength("music_normal");
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"{\"songs\": [", "songs.json: [json.exception.parse_error"},
      {"{}", "songs.json: \"songs\" is missing"},
      {SongFile(Replaced(kGoodSong, "\"bpm\": 120", "\"bpm\": \"fast\"")),
       "songs[0] (music_test): \"bpm\" must be a number"},
      {SongFile(Replaced(kGoodSong, "\"F#m\"", "\"H\"")),
       "songs[0] (music_test).chords[1]: \"H\" is not a chord"},
      {SongFile(Replaced(kGoodSong, "\"lead\"", "\"tuba\"")),
       "songs[0] (music_test).tracks[1].instrument: \"tuba\" is not an instrument"},
      {SongFile(Replaced(kGoodSong, "\"decay\": 9, ", "")),
       "songs[0] (music_test).tracks[0]: \"decay\" is missing"},
      {SongFile(Replaced(kGoodSong, "x...o...x...x...", "x...o...x...x..")),
       "songs[0] (music_test).tracks[0].bars[0]: 15 steps, a bar has 16"},
      {SongFile(Replaced(kGoodSong, "x...o...", "x...k...")),
       "songs[0] (music_test).tracks[0].bars[0]: \"k\" is not a step of this part"},
      {SongFile(Replaced(kGoodSong, "Bb4", "B9")),
       "songs[0] (music_test).tracks[1].bars[0]: \"B9\" is not a step of this part"},
      {SongFile(Replaced(kGoodSong, "\"bars\": 4", "\"bars\": 1")),
       "songs[0] (music_test): lasts 2 s"},
      {SongFile(kGoodSong, "," + kGoodSong), "songs[1]: \"music_test\" is named twice"},
      {SongFile(Replaced(kGoodSong, "music_test", "sfx_coin")),
       "songs[0]: \"sfx_coin\" is an effect's name"},
  };
  ExpectEachRefused(&Synth::LoadSongs, "audio/songs.json", cases);
  EXPECT_EQ(Synth::ClipLength("music_normal"), normal);
}

// An effects file with one good effect: a note on an instrument of the
// file's own and a sound written in place, for the bad ones below to change.
std::string EffectFile(const std::string& effect, const std::string& more = "") {
  return R"j({"instruments": [{"name": "blip", "sound": ["out = pulse(hz, 0.5) * fade(9)"]}],)j"
         R"j( "effects": [)j" +
         effect + more + "]}";
}
const std::string kGoodEffect =
    R"j({"name": "sfx_test", "seconds": 0.5, "voices": [)j"
    R"j({"instrument": "blip", "note": "E6", "held": 0.2},)j"
    R"j({"at": 0.1, "held": 0.3, "sound": ["wob = sine(6)",)j"
    R"j( "out = lowpass(saw(220 * (1 + 0.01 * wob)), 900) * fade(9)"]}]})j";

// A bad effects file is refused whole, and the message names the file and
// the field, a formula's error the line and where in it; the clips in use
// stay.
TEST(SynthTest, ABadEffectsFileNamesTheFileAndTheField) {
  const double coin = Synth::ClipLength("sfx_coin");
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"{\"effects\": [", "effects.json: [json.exception.parse_error"},
      {"{}", "effects.json: \"effects\" is missing"},
      {EffectFile(Replaced(kGoodEffect, "\"blip\"", "\"tuba\"")),
       "effects[0] (sfx_test).voices[0].instrument: \"tuba\" is not an instrument"},
      {EffectFile(Replaced(kGoodEffect, "\"note\": \"E6\", ", "")),
       "effects[0] (sfx_test).voices[0]: needs a \"note\" or \"hz\""},
      {EffectFile(Replaced(kGoodEffect, "\"at\": 0.1", "\"at\": 0.5")),
       "effects[0] (sfx_test).voices[1]: starts after the effect's end"},
      {EffectFile(Replaced(kGoodEffect, "0.01 * wob", "0.01 * wub")),
       "voices[1].sound[1]: \"wub\" is not a name given above (at character 37 of"},
      {EffectFile(Replaced(kGoodEffect, "sine(6)", "sine(6, 2)")),
       "voices[1].sound[0]: \"sine\" takes 1 value, not 2"},
      {EffectFile(Replaced(kGoodEffect, "* fade(9)\"]}]", "* fade(9\"]}]")),
       "voices[1].sound[1]: \")\" expected"},
      {EffectFile(Replaced(kGoodEffect, "\"wob = ", "\"x = ")),
       "voices[1].sound[0]: \"x\" is already a name"},
      {EffectFile(Replaced(kGoodEffect, " \"out = ", " \"o = ")),
       "voices[1].sound: needs a line \"out\", or lines \"left\" and \"right\""},
      {EffectFile(kGoodEffect, "," + kGoodEffect), "effects[1]: \"sfx_test\" is named twice"},
      {EffectFile(Replaced(kGoodEffect, "sfx_test", "music_boss")),
       "effects[0]: \"music_boss\" is a song's name"},
  };
  ExpectEachRefused(&Synth::LoadEffects, "audio/effects.json", cases);
  EXPECT_EQ(Synth::ClipLength("sfx_coin"), coin);
}

// A formula that gives no number plays as silence, and one that runs away
// is held: the clip is still made, and its other voices heard.
TEST(SynthTest, ASoundGoneWrongLeavesTheRestOfTheClip) {
  const auto effect = [](const std::string& out) {
    return R"j({"effects": [{"name": "sfx_test", "seconds": 0.3, "voices": [)j"
           R"j({"held": 0.2, "sound": [")j" +
           out + R"j("]}, {"instrument": "kick", "at": 0.1, "held": 0.1}]}]})j";
  };
  Synth::LoadEffects(effect("out = 0"), "audio/effects.json");
  std::vector<int16_t> kick, got;
  ASSERT_TRUE(Synth::Render("sfx_test", kRate, kick));
  Synth::LoadEffects(effect("out = sqrt(-1 - x)"), "audio/effects.json");
  ASSERT_TRUE(Synth::Render("sfx_test", kRate, got));
  EXPECT_EQ(got, kick);
  Synth::LoadEffects(effect("out = pow(10, 400) * sine(440)"), "audio/effects.json");
  ASSERT_TRUE(Synth::Render("sfx_test", kRate, got));
  ASSERT_EQ(got.size(), kick.size());
  int peak = 0;
  for (int16_t v : got) peak = std::max(peak, std::abs(static_cast<int>(v)));
  EXPECT_EQ(peak, 27852);  // the runaway voice, levelled as every effect is
}

// The web's sound worker gets the files' text: the same files handed over
// play the same samples as read from the asset folder, and a good effects
// file replaces the effects and keeps the music.
TEST(SynthTest, FilesHandedOverPlayAsTheAssetFilesDo) {
  std::vector<int16_t> before, after, death;
  ASSERT_TRUE(Synth::Render("music_story", Synth::kMinSampleRate, before));
  ASSERT_TRUE(Synth::Render("sfx_death", kRate, death));
  AssetLibrary assets;
  Synth::LoadSongs(assets.ReadJsonFile(Synth::kSongsFile).dump(), Synth::kSongsFile);
  ASSERT_TRUE(Synth::Render("music_story", Synth::kMinSampleRate, after));
  EXPECT_EQ(before, after);

  Synth::LoadEffects(EffectFile(kGoodEffect), Synth::kEffectsFile);
  const std::vector<std::string> own = {"music_normal", "music_boss", "music_story",
                                        "music_prototype", "sfx_test"};
  EXPECT_EQ(Synth::ClipNames(), own);
  std::vector<int16_t> test;
  ASSERT_TRUE(Synth::Render("sfx_test", kRate, test));
  EXPECT_EQ(test.size(), static_cast<std::size_t>(kRate));  // 0.5 s of stereo

  Synth::LoadEffects(assets.ReadJsonFile(Synth::kEffectsFile).dump(), Synth::kEffectsFile);
  EXPECT_EQ(Synth::ClipNames().size(), 13u);
  ASSERT_TRUE(Synth::Render("sfx_death", kRate, after));
  EXPECT_EQ(after, death);
}

}  // namespace
}  // namespace groove::audio
