// A tiny sequencer and a handful of instruments that write the game's music
// and effects into a float stereo mix. Songs are tables of sixteenth-note
// steps, effects lists of notes and of voices written as formulas, both read
// from their asset files. Music is mixed on a circular buffer (tails wrap to
// the start), which is what makes the loops join without a click.
#include "engine/audio/Synth.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/Json.h"
#include "engine/core/LoadError.h"
#ifdef GROOVE_ASSET_DIR
#include "engine/core/AssetLibrary.h"
#endif

namespace groove::audio {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

// --- Oscillators -----------------------------------------------------------

// A table, because thousands of voices calling std::sin per sample would be
// most of the render time.
constexpr int kSineSize = 4096;

// Function-local, so a clip rendered during another file's static
// initialization still finds the table filled.
const std::array<float, kSineSize + 1>& SineTable() {
  static const std::array<float, kSineSize + 1> table = [] {
    std::array<float, kSineSize + 1> t{};
    for (int i = 0; i <= kSineSize; ++i) {
      t[static_cast<std::size_t>(i)] = static_cast<float>(std::sin(kTwoPi * i / kSineSize));
    }
    return t;
  }();
  return table;
}

// Phase in cycles; any value, wrapped here.
inline double Sine(double phase) {
  const float* table = SineTable().data();
  // Truncation rather than std::floor: floor is a library call on baseline
  // x86-64 and this runs for every sample of every voice.
  phase -= static_cast<double>(static_cast<long long>(phase));
  if (phase < 0.0) phase += 1.0;
  const double x = phase * kSineSize;
  const int i = static_cast<int>(x);
  const double f = x - i;
  return table[i] + (table[i + 1] - table[i]) * f;
}

// Rounds the corners of a step so square and saw waves do not alias into
// harsh whistles.
double PolyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

double Saw(double t, double dt) {
  return 2.0 * t - 1.0 - PolyBlep(t, dt);
}

double Pulse(double t, double dt, double width) {
  double v = t < width ? 1.0 : -1.0;
  v += PolyBlep(t, dt);
  double fall = t - width;
  if (fall < 0.0) fall += 1.0;
  v -= PolyBlep(fall, dt);
  return v;
}

struct Phase {
  double t = 0.0;
  // Returns the phase before stepping by hz / rate.
  double Step(double hz, double rate) {
    const double v = t;
    t += hz * (1.0 / rate);  // the reciprocal is hoisted out of voice loops
    while (t >= 1.0) t -= 1.0;
    return v;
  }
};

// Fixed seed: every render of a clip gives the same samples.
struct Rng {
  std::uint32_t s = 0x2545F491u;
  double Next() {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return static_cast<double>(s >> 8) * (2.0 / 16777216.0) - 1.0;
  }
};

struct LowPass {
  double a = 1.0;
  double z1 = 0.0;
  double z2 = 0.0;
  void Set(double hz, double rate) {
    a = 1.0 - std::exp(-kTwoPi * std::min(hz, rate * 0.45) / rate);
  }
  // Two poles: a gentle 12 dB slope that keeps saws warm rather than buzzy.
  double operator()(double x) {
    z1 += a * (x - z1);
    z2 += a * (z1 - z2);
    return z2;
  }
};

struct HighPass {
  LowPass low;
  void Set(double hz, double rate) { low.Set(hz, rate); }
  double operator()(double x) { return x - low(x); }
};

// Attack, decay, sustain, release with straight segments; `held` is how long
// the key is down.
inline double Adsr(double t, double held, double a, double d, double s, double r) {
  auto level = [&](double u) {
    if (u < a) return u / a;
    if (u < a + d) return 1.0 - (1.0 - s) * (u - a) / d;
    return s;
  };
  if (t < held) return level(t);
  const double x = (t - held) / r;
  if (x >= 1.0) return 0.0;
  return level(held) * (1.0 - x) * (1.0 - x);
}

double MidiToHz(double midi) {
  return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

// --- Mixing ----------------------------------------------------------------

struct Stereo {
  double l = 0.0;
  double r = 0.0;
};

// Where a render adds its voices. A loop is made a stretch at a time: the
// dry mix for frames [begin, begin + length) and the echo send from earlier
// on (the echo's memory), both counted round the loop's end. An effect is
// made whole, from frame 0.
struct Bus {
  int rate = 44100;
  bool loop = false;
  std::size_t frames = 0;  // the clip's length
  std::size_t begin = 0, length = 0;
  std::size_t sendBegin = 0, sendLength = 0;
  std::vector<float> left, right, echoSend;
  Rng rng;
  std::uint32_t voices = 0;  // voices started: each one's noise is seeded by its number

  // A clip frame's place in a stretch that starts at `from`.
  std::size_t Offset(std::size_t frame, std::size_t from) const {
    return frame >= from ? frame - from : frame + frames - from;
  }

  void Add(std::size_t frame, Stereo v, double send) {
    if (frame >= frames) {
      if (!loop) return;
      frame -= frames;  // voices are shorter than a loop, so one wrap is enough
    }
    const std::size_t dry = Offset(frame, begin);
    if (dry < length) {
      left[dry] += static_cast<float>(v.l);
      right[dry] += static_cast<float>(v.r);
    }
    if (send == 0.0) return;
    // A whole loop's send is longer than the loop, so a frame can be in it twice.
    for (std::size_t wet = Offset(frame, sendBegin); wet < sendLength; wet += frames)
      echoSend[wet] += static_cast<float>((v.l + v.r) * 0.5 * send);
  }

  // How many of a voice's frames, from its first, reach this stretch: it
  // runs from its start (its state is built sample by sample) and stops
  // after the last one this render keeps. 0: it can be left out.
  std::size_t Needed(std::size_t start, std::size_t count, bool sends) const {
    const std::size_t end = loop ? start + count : std::min(start + count, frames);
    std::size_t need = 0;
    auto reach = [&](std::size_t from, std::size_t span) {
      // The stretch's copies round the loop: one loop before, itself, one after.
      const auto n = static_cast<long long>(frames);
      for (long long c = static_cast<long long>(from) - n; c <= static_cast<long long>(from) + n;
           c += n) {
        const long long lo = std::max(c, static_cast<long long>(start));
        const long long hi =
            std::min(c + static_cast<long long>(span), static_cast<long long>(end));
        if (lo < hi) need = std::max(need, static_cast<std::size_t>(hi) - start);
      }
    };
    reach(begin, length);
    if (sends) reach(sendBegin, sendLength);
    return need;
  }

  // Every voice's noise comes from its own seed, so a stretch that leaves
  // voices out hears the same noise from the others as the whole clip does.
  void SeedVoice() {
    std::uint32_t h = ++voices * 0x9E3779B9u;
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    h ^= h >> 16;
    rng.s = h != 0 ? h : 1u;
  }
};

struct Note {
  double start = 0.0;   // seconds
  double length = 0.0;  // seconds the key is held
  double hz = 440.0;
  double velocity = 1.0;
  double pan = 0.0;   // -1 left .. 1 right
  double send = 0.0;  // share sent to the echo
  double hz2 = 0.0;   // the other chord tones, for instruments that play chords
  double hz3 = 0.0;
};

// Runs one voice for `seconds`. The 2 ms ramps at both ends are a safety net:
// whatever an instrument does, a voice never starts or stops with a step.
template <typename Sample>
void Voice(Bus& bus, const Note& n, double seconds, Sample&& sample) {
  const double rate = bus.rate;
  const auto start = static_cast<std::size_t>(std::llround(std::max(0.0, n.start) * rate));
  const auto count = static_cast<std::size_t>(std::llround(seconds * rate));
  assert(!bus.loop || (count < bus.frames && start < bus.frames));
  bus.SeedVoice();
  const std::size_t needed = bus.Needed(start, count, n.send != 0.0);
  const double angle = (std::clamp(n.pan, -1.0, 1.0) + 1.0) * kPi / 4.0;
  const double gl = std::cos(angle) * n.velocity * std::sqrt(2.0);
  const double gr = std::sin(angle) * n.velocity * std::sqrt(2.0);
  const double edge = 0.002 * rate;
  const auto edgeFrames = static_cast<std::size_t>(edge);
  const double dt = 1.0 / rate;
  double t = 0.0;
  for (std::size_t k = 0; k < needed; ++k, t += dt) {
    Stereo v = sample(t);
    double ramp = 1.0;
    if (k < edgeFrames) ramp = static_cast<double>(k + 1) / edge;
    if (k + edgeFrames > count) ramp = std::min(ramp, static_cast<double>(count - k) / edge);
    v.l *= ramp * gl;
    v.r *= ramp * gr;
    bus.Add(start + k, v, n.send);
  }
}

Stereo Mono(double v) {
  return {v, v};
}

// --- Instruments -----------------------------------------------------------

void Kick(Bus& bus, const Note& n) {
  const double rate = bus.rate;
  Phase ph;
  const double sweep = std::exp(-28.0 / rate);
  const double snap = std::exp(-220.0 / rate);
  const double fade = std::exp(-7.5 / rate);
  double e1 = 1.0, e2 = 1.0, amp = 1.0;
  Voice(bus, n, 0.42, [&](double) {
    const double hz = 46.0 + 110.0 * e1 + 380.0 * e2;
    e1 *= sweep;
    e2 *= snap;
    amp *= fade;
    // A soft cubic knee fattens the sine like an overdriven drum machine.
    const double x = Sine(ph.Step(hz, rate));
    return Mono((1.5 * x - 0.5 * x * x * x) * amp);
  });
}

void Tom(Bus& bus, const Note& n) {
  const double rate = bus.rate;
  Phase ph;
  const double sweep = std::exp(-12.0 / rate);
  const double fade = std::exp(-11.0 / rate);
  double e = 1.0, amp = 1.0;
  Voice(bus, n, 0.3, [&](double) {
    const double hz = n.hz * (0.75 + 0.5 * e);
    e *= sweep;
    amp *= fade;
    return Mono(Sine(ph.Step(hz, rate)) * amp);
  });
}

void Snare(Bus& bus, const Note& n) {
  const double rate = bus.rate;
  Phase ph;
  HighPass hp;
  hp.Set(1400.0, rate);
  const double bodyFade = std::exp(-30.0 / rate);
  const double noiseFade = std::exp(-17.0 / rate);
  double body = 0.55, noise = 0.9;
  Voice(bus, n, 0.26, [&](double) {
    const double v = Sine(ph.Step(185.0, rate)) * body + hp(bus.rng.Next()) * noise;
    body *= bodyFade;
    noise *= noiseFade;
    return Mono(v);
  });
}

void Hat(Bus& bus, const Note& n, int decay, int lengthMs) {
  const double rate = bus.rate;
  HighPass hp1, hp2;
  hp1.Set(6500.0, rate);
  hp2.Set(6500.0, rate);
  const double fade = std::exp(-static_cast<double>(decay) / rate);
  double amp = 1.0;
  Voice(bus, n, lengthMs / 1000.0, [&](double) {
    const double v = hp2(hp1(bus.rng.Next())) * amp;
    amp *= fade;
    return Mono(v);
  });
}

// A long noise wash for the end of fills and fanfares.
void Crash(Bus& bus, const Note& n) {
  const double rate = bus.rate;
  HighPass hp;
  hp.Set(3500.0, rate);
  const double fade = std::exp(-4.0 / rate);
  double amp = 1.0;
  Voice(bus, n, 0.9, [&](double) {
    const Stereo v{hp(bus.rng.Next()) * amp, hp(bus.rng.Next()) * amp};
    amp *= fade;
    return v;
  });
}

void Bass(Bus& bus, const Note& n) {
  const double rate = bus.rate;
  Phase saw, sub;
  LowPass lp;
  const double fade = std::exp(-14.0 / rate);
  double env = 1.0;
  std::size_t k = 0;
  Voice(bus, n, n.length + 0.06, [&](double t) {
    if (k++ % 16 == 0) lp.Set(220.0 + 1500.0 * env, rate);
    env *= fade;
    const double dt = n.hz / rate;
    const double v = 0.65 * Saw(saw.Step(n.hz, rate), dt) + 0.55 * Sine(sub.Step(n.hz, rate));
    return Mono(lp(v) * Adsr(t, n.length, 0.004, 0.15, 0.7, 0.06));
  });
}

void Lead(Bus& bus, const Note& n) {
  const double rate = bus.rate;
  Phase pulse, saw, lfo;
  LowPass lp;
  const double fade = std::exp(-8.0 / rate);
  double env = 1.0;
  std::size_t k = 0;
  Voice(bus, n, n.length + 0.14, [&](double t) {
    if (k++ % 16 == 0) lp.Set(2200.0 + 3200.0 * env, rate);
    env *= fade;
    // Vibrato fades in so short notes stay in tune and long ones sing.
    const double depth = 0.0045 * std::clamp((t - 0.15) * 4.0, 0.0, 1.0);
    const double hz = n.hz * (1.0 + depth * Sine(lfo.Step(5.5, rate)));
    const double dt = hz * (1.0 / rate);
    const double v =
        0.55 * Pulse(pulse.Step(hz, rate), dt, 0.5) + 0.4 * Saw(saw.Step(hz * 1.003, rate), dt);
    return Mono(lp(v) * Adsr(t, n.length, 0.006, 0.12, 0.75, 0.14));
  });
}

// Two saws per tone, detuned and split hard left and right: the width of the
// pads comes from the beating between them. All three chord tones share one
// voice, since a filter of the sum is the sum of the filtered tones.
void Pad(Bus& bus, const Note& n, int cutoff) {
  const double rate = bus.rate;
  const std::array<double, 3> hz = {n.hz, n.hz2 > 0.0 ? n.hz2 : n.hz, n.hz3 > 0.0 ? n.hz3 : n.hz};
  constexpr double kDetune = 1.0045;
  std::array<Phase, 3> left, right;
  LowPass lpl, lpr;
  lpl.Set(cutoff, rate);
  lpr.Set(cutoff, rate);
  Voice(bus, n, n.length + 0.8, [&](double t) {
    const double env = Adsr(t, n.length, 0.35, 0.6, 0.8, 0.8);
    double l = 0.0, r = 0.0;
    for (std::size_t i = 0; i < 3; ++i) {
      const double dt = hz[i] * (1.0 / rate);
      l += Saw(left[i].Step(hz[i] * kDetune, rate), dt);
      r += Saw(right[i].Step(hz[i] / kDetune, rate), dt);
    }
    return Stereo{lpl(l) * env, lpr(r) * env};
  });
}

void Pluck(Bus& bus, const Note& n) {
  const double rate = bus.rate;
  Phase ph;
  LowPass lp;
  const double fade = std::exp(-22.0 / rate);
  const double ampFade = std::exp(-9.0 / rate);
  double env = 1.0, amp = 1.0;
  std::size_t k = 0;
  Voice(bus, n, std::max(0.3, n.length), [&](double) {
    if (k++ % 16 == 0) lp.Set(500.0 + 4500.0 * env, rate);
    env *= fade;
    amp *= ampFade;
    return Mono(lp(Pulse(ph.Step(n.hz, rate), n.hz / rate, 0.3)) * amp);
  });
}

// A soft electric piano: one frequency-modulated sine whose brightness dies
// away faster than its body.
void Keys(Bus& bus, const Note& n) {
  const double rate = bus.rate;
  Phase carrier, mod;
  const double brightFade = std::exp(-3.5 / rate);
  const double ampFade = std::exp(-1.6 / rate);
  double bright = 1.0, amp = 1.0;
  Voice(bus, n, n.length + 0.35, [&](double t) {
    const double m = 0.22 * bright * Sine(mod.Step(n.hz, rate));
    bright *= brightFade;
    amp *= ampFade;
    const double release = t < n.length ? 1.0 : std::max(0.0, 1.0 - (t - n.length) / 0.35);
    const double attack = std::min(1.0, t / 0.004);
    return Mono(Sine(carrier.Step(n.hz, rate) + m) * amp * release * attack);
  });
}

// Inharmonic partials give the glassy ring of chimes.
void Bell(Bus& bus, const Note& n) {
  const double rate = bus.rate;
  Phase p1, p2, p3;
  const double f1 = std::exp(-5.0 / rate), f2 = std::exp(-9.0 / rate), f3 = std::exp(-16.0 / rate);
  // Partials above the Nyquist limit would fold back as out-of-tune whistles.
  const double limit = 0.45 * rate;
  double a1 = 1.0, a2 = n.hz * 2.76 < limit ? 0.45 : 0.0, a3 = n.hz * 5.4 < limit ? 0.25 : 0.0;
  Voice(bus, n, std::max(0.2, n.length), [&](double) {
    const double v = Sine(p1.Step(n.hz, rate)) * a1 + Sine(p2.Step(n.hz * 2.76, rate)) * a2 +
                     Sine(p3.Step(n.hz * 5.4, rate)) * a3;
    a1 *= f1;
    a2 *= f2;
    a3 *= f3;
    return Mono(v * 0.6);
  });
}

// Brass-like: the filter opens with the attack the way a horn brightens.
void Brass(Bus& bus, const Note& n) {
  const double rate = bus.rate;
  Phase a, b;
  LowPass lp;
  std::size_t k = 0;
  Voice(bus, n, n.length + 0.18, [&](double t) {
    if (k++ % 16 == 0) lp.Set(600.0 + 3400.0 * std::min(1.0, t / 0.06) * std::exp(-t * 2.0), rate);
    const double v =
        Saw(a.Step(n.hz, rate), n.hz / rate) + Saw(b.Step(n.hz * 1.004, rate), n.hz / rate);
    return Mono(lp(v) * 0.5 * Adsr(t, n.length, 0.02, 0.2, 0.8, 0.18));
  });
}

// --- Sequencer -------------------------------------------------------------

constexpr int kStepsPerBar = 16;

enum class Part {
  kDrum,       // 'x' hit, 'o' soft hit, '.' rest
  kChordTone,  // '1' '3' '5' '7' '8' chord tones, '-' hold, '.' rest
  kChord,      // '1' whole chord, '-' hold, '.' rest
  kMelody,     // space-separated tokens: note name ("C#5"), '-' hold, '.' rest
};

// An instrument and the settings some of them take.
struct Timbre;
using Player = void (*)(Bus&, const Note&, const Timbre&);

struct Timbre {
  Player play = nullptr;
  int decay = 0, lengthMs = 0;  // a hat's
  int cutoff = 0;               // a pad's
};

struct Track {
  Part part = Part::kDrum;
  Timbre timbre;
  int base = 0;  // lowest MIDI note tones are placed from (not used by drums)
  double gain = 0.0;
  double pan = 0.0;
  double spread = 0.0;  // alternate steps pan this far either side of `pan`
  double send = 0.0;
  std::vector<std::string> bars;  // cycled over the song
};

struct Song {
  std::string name;
  double bpm = 120.0;
  int bars = 1;
  std::vector<std::string> chords;  // one per bar, cycled: "C", "Am", "F#m", "Bb"
  std::vector<Track> tracks;
};

double SongSeconds(const Song& s) {
  return s.bars * 4.0 * 60.0 / s.bpm;
}

// A note letter at `pos`, checked when a song is read.
bool IsPitch(std::string_view text, std::size_t pos) {
  return pos < text.size() && text[pos] >= 'A' && text[pos] <= 'G';
}

int PitchClass(std::string_view text, std::size_t& pos) {
  static constexpr std::array<int, 7> kLetters = {9, 11, 0, 2, 4, 5, 7};  // A..G
  assert(IsPitch(text, pos));
  int pc = kLetters[static_cast<std::size_t>(text[pos++] - 'A')];
  if (pos < text.size() && text[pos] == '#') {
    ++pc;
    ++pos;
  } else if (pos < text.size() && text[pos] == 'b') {
    --pc;
    ++pos;
  }
  return (pc + 12) % 12;
}

int NoteNumber(std::string_view token) {
  std::size_t pos = 0;
  const int pc = PitchClass(token, pos);
  assert(pos + 1 == token.size() && token[pos] >= '0' && token[pos] <= '8');
  return 12 * (token[pos] - '0' + 1) + pc;
}

struct Chord {
  int root;  // pitch class
  int third;
};

Chord ParseChord(std::string_view text) {
  std::size_t pos = 0;
  const int root = PitchClass(text, pos);
  const bool minor = pos < text.size() && text[pos] == 'm';
  return {root, minor ? 3 : 4};
}

// Puts a pitch class at or just above `base`, so voicings stay in one
// register instead of jumping with the chord root.
int Place(int pc, int base) {
  return base + ((pc - base) % 12 + 12) % 12;
}

// A bar's steps, each handed to `step`: one a character, or a melody's
// space-separated tokens.
template <typename Step>
void EachStep(std::string_view bar, Part part, Step&& step) {
  if (part != Part::kMelody) {
    for (std::size_t i = 0; i < bar.size(); ++i) step(bar.substr(i, 1));
  } else {
    std::size_t i = 0;
    while (i < bar.size()) {
      if (bar[i] == ' ') {
        ++i;
        continue;
      }
      const std::size_t end = std::min(bar.find(' ', i), bar.size());
      step(bar.substr(i, end - i));
      i = end;
    }
  }
}

std::vector<std::string_view> Steps(std::string_view bar, Part part) {
  std::vector<std::string_view> out;
  EachStep(bar, part, [&](std::string_view s) { out.push_back(s); });
  return out;
}

// A checked bar's steps, on the stack: a song is played through at every
// stretch a stream makes, which takes no heap.
std::array<std::string_view, kStepsPerBar> Tokens(std::string_view bar, Part part) {
  std::array<std::string_view, kStepsPerBar> out;
  std::size_t n = 0;
  EachStep(bar, part, [&](std::string_view s) {
    assert(n < out.size());
    if (n < out.size()) out[n] = s;
    ++n;
  });
  assert(n == out.size());
  return out;
}

void PlaySong(Bus& bus, const Song& song) {
  const double step = 60.0 / song.bpm / 4.0;
  for (const Track& track : song.tracks) {
    for (int bar = 0; bar < song.bars; ++bar) {
      const auto tokens =
          Tokens(track.bars[static_cast<std::size_t>(bar) % track.bars.size()], track.part);
      const Chord chord =
          ParseChord(song.chords[static_cast<std::size_t>(bar) % song.chords.size()]);
      for (int i = 0; i < kStepsPerBar; ++i) {
        const std::string_view tok = tokens[static_cast<std::size_t>(i)];
        if (tok == "." || tok == "-") continue;
        int held = 1;
        while (i + held < kStepsPerBar && tokens[static_cast<std::size_t>(i + held)] == "-") {
          ++held;
        }
        Note n;
        n.start = (bar * kStepsPerBar + i) * step;
        n.length = held * step * 0.92;
        n.velocity = track.gain;
        n.pan = track.pan + (i % 2 == 0 ? -track.spread : track.spread);
        n.send = track.send;
        switch (track.part) {
          case Part::kDrum:
            n.velocity *= tok == "o" ? 0.5 : 1.0;
            track.timbre.play(bus, n, track.timbre);
            break;
          case Part::kChordTone: {
            const int root = Place(chord.root, track.base);
            int offset = 0;
            switch (tok[0]) {
              case '1':
                offset = 0;
                break;
              case '3':
                offset = chord.third;
                break;
              case '5':
                offset = 7;
                break;
              case '7':
                offset = 10;
                break;
              case '8':
                offset = 12;
                break;
              default:
                assert(false && "unknown chord tone");
            }
            n.hz = MidiToHz(root + offset);
            track.timbre.play(bus, n, track.timbre);
            break;
          }
          case Part::kChord:
            n.hz = MidiToHz(Place(chord.root, track.base));
            n.hz2 = MidiToHz(Place((chord.root + chord.third) % 12, track.base));
            n.hz3 = MidiToHz(Place((chord.root + 7) % 12, track.base));
            track.timbre.play(bus, n, track.timbre);
            break;
          case Part::kMelody:
            n.hz = MidiToHz(NoteNumber(tok));
            track.timbre.play(bus, n, track.timbre);
            break;
        }
      }
    }
  }
}

// --- Sounds: voices written as formulas (docs/audio-format.md) -------------

// A sound is a few lines, `name = formula`, worked out in order at every
// sample; it plays its line `out` on both sides, or `left` and `right`. A
// formula names the values below, the lines above it, and functions, some
// with a memory of their own (an oscillator's phase, a filter's state): one
// memory for each place such a function is written.
enum Given : std::uint16_t { kTime, kPosition, kPitch, kHeld, kRate, kGivenCount };
constexpr std::array<std::string_view, kGivenCount> kGivenNames = {"t", "x", "hz", "held", "rate"};

enum class Op : std::uint8_t {
  kNumber,  // pushes its value
  kName,    // pushes a given value or a line's
  kStore,   // pops a line's value
  kNeg,
  kAdd,
  kSub,
  kMul,
  kDiv,
  kAddNumber,  // with its value on the right: x + value
  kSubNumber,
  kMulNumber,
  kDivNumber,
  kNumberSub,  // on the left: value - x
  kNumberDiv,
  kSin,
  kSqrt,
  kAbs,
  kSign,
  kExp,
  kPow,
  kMin,
  kMax,
  kAdsr,
  kSine,  // from here on, with a memory each
  kSaw,
  kPulse,
  kSquare,
  kNoise,
  kFade,
  kLowPass,
  kHighPass,
};

struct Function {
  std::string_view name;
  Op op;
  int least, most;  // how many values it takes
  bool memory;
};

constexpr std::array<Function, 17> kFunctions = {{
    {"sin", Op::kSin, 1, 1, false},
    {"sqrt", Op::kSqrt, 1, 1, false},
    {"abs", Op::kAbs, 1, 1, false},
    {"sign", Op::kSign, 1, 1, false},
    {"exp", Op::kExp, 1, 1, false},
    {"pow", Op::kPow, 2, 2, false},
    {"min", Op::kMin, 2, 2, false},
    {"max", Op::kMax, 2, 2, false},
    {"adsr", Op::kAdsr, 4, 4, false},
    {"sine", Op::kSine, 1, 1, true},
    {"saw", Op::kSaw, 1, 2, true},
    {"pulse", Op::kPulse, 2, 3, true},
    {"square", Op::kSquare, 1, 1, true},
    {"noise", Op::kNoise, 0, 1, true},
    {"fade", Op::kFade, 1, 2, true},
    {"lowpass", Op::kLowPass, 2, 2, true},
    {"highpass", Op::kHighPass, 2, 2, true},
}};

// Values a formula holds at once while it is worked out.
constexpr int kMaxDepth = 32;

struct Step {
  Op op = Op::kNumber;
  std::uint8_t args = 0;
  std::uint16_t slot = 0;    // a value's (kName, kStore)
  std::uint16_t memory = 0;  // a function's with a memory
  double value = 0.0;        // kNumber's
};

struct Sound {
  std::vector<Step> steps;  // every line, each ending in its kStore
  std::uint16_t values = kGivenCount;
  std::uint16_t memories = 0;
  std::uint16_t left = 0, right = 0;  // the lines played
  bool usesPitch = false;
  double release = 0.0;  // seconds it sounds after the key is let go
};

struct Memory {
  Phase phase;
  HighPass filter;  // a low pass uses its `low`
  double level = 0.0;
  double fadeRate = -1.0, factor = 1.0;
  double held = 0.0;
  std::size_t count = 0;
};

// Plays a sound for one voice: its values and memories, fresh.
class SoundRun {
 public:
  SoundRun(const Sound& sound, Bus& bus, const Note& n)
      : sound_(sound),
        bus_(bus),
        values_(sound.values, 0.0),
        memory_(std::max<std::size_t>(sound.memories, 1)) {
    values_[kPitch] = n.hz;
    values_[kHeld] = n.length;
    values_[kRate] = bus.rate;
    length_ = n.length + sound.release;
  }

  Stereo operator()(double t) {
    values_[kTime] = t;
    values_[kPosition] = t / length_;
    const double rate = bus_.rate;
    std::array<double, kMaxDepth> stack;
    std::size_t n = 0;
    for (const Step& s : sound_.steps) {
      double* a = stack.data() + (n - s.args);  // the function's values
      Memory& m = memory_[s.memory];
      double v = 0.0;
      switch (s.op) {
        case Op::kNumber:
          stack[n++] = s.value;
          continue;
        case Op::kName:
          stack[n++] = values_[s.slot];
          continue;
        case Op::kStore:
          values_[s.slot] = stack[--n];
          continue;
        case Op::kNeg:
          v = -a[0];
          break;
        case Op::kAdd:
          v = a[0] + a[1];
          break;
        case Op::kSub:
          v = a[0] - a[1];
          break;
        case Op::kMul:
          v = a[0] * a[1];
          break;
        case Op::kDiv:
          v = a[0] / a[1];
          break;
        case Op::kAddNumber:
          v = a[0] + s.value;
          break;
        case Op::kSubNumber:
          v = a[0] - s.value;
          break;
        case Op::kMulNumber:
          v = a[0] * s.value;
          break;
        case Op::kDivNumber:
          v = a[0] / s.value;
          break;
        case Op::kNumberSub:
          v = s.value - a[0];
          break;
        case Op::kNumberDiv:
          v = s.value / a[0];
          break;
        case Op::kSin:
          v = std::sin(a[0]);
          break;
        case Op::kSqrt:
          v = std::sqrt(a[0]);
          break;
        case Op::kAbs:
          v = std::abs(a[0]);
          break;
        case Op::kSign:
          v = a[0] > 0.0 ? 1.0 : a[0] < 0.0 ? -1.0 : 0.0;
          break;
        case Op::kExp:
          v = std::exp(a[0]);
          break;
        case Op::kPow:
          v = std::pow(a[0], a[1]);
          break;
        case Op::kMin:
          v = std::min(a[0], a[1]);
          break;
        case Op::kMax:
          v = std::max(a[0], a[1]);
          break;
        case Op::kAdsr:
          v = Adsr(t, values_[kHeld], a[0], a[1], a[2], a[3]);
          break;
        case Op::kSine:
          v = Sine(m.phase.Step(a[0], rate));
          break;
        case Op::kSaw:  // hz, and the pitch its corners are rounded for
          v = Saw(m.phase.Step(a[0], rate), a[s.args - 1] / rate);
          break;
        case Op::kPulse:  // hz, width, and the pitch its corners are rounded for
          v = Pulse(m.phase.Step(a[0], rate), a[s.args == 3 ? 2 : 0] / rate, a[1]);
          break;
        case Op::kSquare:
          v = m.phase.Step(a[0], rate) < 0.5 ? 1.0 : -1.0;
          break;
        case Op::kNoise: {  // a new value at every sample, or `hz` times a second
          std::size_t every = 1;
          if (s.args == 1 && a[0] > 0.0 && rate / a[0] > 1.0)
            every = static_cast<std::size_t>(std::min(rate / a[0], 1e9));
          if (m.count++ % every == 0) m.held = bus_.rng.Next();
          v = m.held;
          break;
        }
        case Op::kFade:  // per second, from (1)
          if (m.count++ == 0) m.level = s.args == 2 ? a[1] : 1.0;
          if (a[0] != m.fadeRate) {
            m.fadeRate = a[0];
            m.factor = std::exp(-a[0] / rate);
          }
          v = m.level;
          m.level *= m.factor;
          break;
        case Op::kLowPass:  // the cutoff follows its formula every 16 samples
          if (m.count++ % 16 == 0) m.filter.low.Set(a[1], rate);
          v = m.filter.low(a[0]);
          break;
        case Op::kHighPass:
          if (m.count++ % 16 == 0) m.filter.Set(a[1], rate);
          v = m.filter(a[0]);
          break;
      }
      n -= s.args;
      stack[n++] = v;
    }
    // A value that is no number (the root of a negative, 0 / 0) plays as
    // silence, and none goes past +-1000, far over any sound's: a formula
    // gone wrong leaves the rest of the clip as it is.
    auto played = [](double v) { return std::isnan(v) ? 0.0 : std::clamp(v, -1000.0, 1000.0); };
    return {played(values_[sound_.left]), played(values_[sound_.right])};
  }

 private:
  const Sound& sound_;
  Bus& bus_;
  std::vector<double> values_;
  std::vector<Memory> memory_;
  double length_ = 0.0;
};

void PlaySound(Bus& bus, const Note& n, const Sound& sound) {
  SoundRun run(sound, bus, n);
  Voice(bus, n, n.length + sound.release, run);
}

// Turns a sound's lines into its steps; every error names the line.
class SoundCompiler {
 public:
  explicit SoundCompiler(Sound& sound) : sound_(sound) {
    for (std::string_view g : kGivenNames) names_.emplace_back(g);
  }

  // What a sound may hold, which keeps its values and memories countable.
  static constexpr std::size_t kMaxLines = 64;
  static constexpr std::size_t kMaxLineLength = 400;

  void Line(std::string_view text, const std::string& where) {
    text_ = text;
    pos_ = 0;
    where_ = &where;
    depth_ = 0;
    nesting_ = 0;
    if (text.size() > kMaxLineLength)
      Fail("longer than " + std::to_string(kMaxLineLength) + " characters");
    const std::string name = Identifier();
    if (name.empty()) Fail("a line starts with the name it gives its value");
    if (IsTaken(name)) Fail("\"" + name + "\" is already a name");
    Skip();
    if (pos_ >= text_.size() || text_[pos_] != '=') Fail("\"=\" expected after \"" + name + "\"");
    ++pos_;
    Expression();
    Skip();
    if (pos_ < text_.size()) Fail("\"" + std::string(text_.substr(pos_)) + "\" left over");
    names_.push_back(name);
    Emit({Op::kStore, 1, static_cast<std::uint16_t>(names_.size() - 1)});
    --depth_;
  }

  // After the last line: what is played.
  void Finish(const std::string& where) {
    const auto find = [&](std::string_view name) {
      auto it = std::find(names_.begin() + kGivenCount, names_.end(), name);
      return it == names_.end() ? 0 : static_cast<std::uint16_t>(it - names_.begin());
    };
    const std::uint16_t out = find("out"), left = find("left"), right = find("right");
    if (out != 0 && (left != 0 || right != 0))
      throw LoadError(where + ": plays \"out\" or \"left\" and \"right\", not both");
    if (out == 0 && (left == 0 || right == 0))
      throw LoadError(where + ": needs a line \"out\", or lines \"left\" and \"right\"");
    sound_.left = out != 0 ? out : left;
    sound_.right = out != 0 ? out : right;
    sound_.values = static_cast<std::uint16_t>(names_.size());
  }

 private:
  [[noreturn]] void Fail(const std::string& what) const {
    constexpr std::size_t kShown = 80;  // of a long line, its start
    const std::string line =
        text_.size() > kShown ? std::string(text_.substr(0, kShown)) + "..." : std::string(text_);
    throw LoadError(*where_ + ": " + what + " (at character " + std::to_string(pos_ + 1) +
                    " of \"" + line + "\")");
  }
  bool IsTaken(std::string_view name) const {
    if (name == "pi") return true;
    for (const Function& f : kFunctions)
      if (f.name == name) return true;
    return std::find(names_.begin(), names_.end(), name) != names_.end();
  }
  void Skip() {
    while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
  }
  bool Next(char c) {
    Skip();
    if (pos_ < text_.size() && text_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }
  std::string Identifier() {
    Skip();
    const std::size_t from = pos_;
    auto letter = [&](std::size_t i, bool first) {
      const char c = text_[i];
      return (c >= 'a' && c <= 'z') || c == '_' || (!first && c >= '0' && c <= '9');
    };
    while (pos_ < text_.size() && letter(pos_, pos_ == from)) ++pos_;
    return std::string(text_.substr(from, pos_ - from));
  }
  void Nest() {
    if (++nesting_ > kMaxDepth) Fail("too deeply nested");
  }
  void Emit(Step s) {
    if (Fold(s)) return;
    sound_.steps.push_back(s);
    depth_ += 1 - s.args;
    if (depth_ > kMaxDepth) Fail("too deeply nested");
  }

  // Most steps are a number and what it is added to or multiplied by: the
  // two become one step, or a number where both are numbers. Each gives the
  // very value the two steps would.
  bool Fold(const Step& s) {
    std::vector<Step>& steps = sound_.steps;
    const std::size_t n = steps.size();
    auto is = [&](std::size_t back, Op op) { return n >= back && steps[n - back].op == op; };
    if (s.op == Op::kNeg && is(1, Op::kNumber)) {
      steps[n - 1].value = -steps[n - 1].value;
      return true;
    }
    static constexpr std::array<Op, 4> kBinary = {Op::kAdd, Op::kSub, Op::kMul, Op::kDiv};
    static constexpr std::array<Op, 4> kRight = {Op::kAddNumber, Op::kSubNumber, Op::kMulNumber,
                                                 Op::kDivNumber};
    static constexpr std::array<Op, 4> kLeft = {Op::kAddNumber, Op::kNumberSub, Op::kMulNumber,
                                                Op::kNumberDiv};
    const auto i =
        static_cast<std::size_t>(std::find(kBinary.begin(), kBinary.end(), s.op) - kBinary.begin());
    if (i == kBinary.size()) return false;
    if (is(1, Op::kNumber) && is(2, Op::kNumber)) {
      const double a = steps[n - 2].value, b = steps[n - 1].value;
      steps[n - 2].value = std::array<double, 4>{a + b, a - b, a * b, a / b}[i];
      steps.pop_back();
    } else if (is(1, Op::kNumber)) {
      steps[n - 1] = {kRight[i], 1, 0, 0, steps[n - 1].value};
    } else if (is(2, Op::kNumber) && is(1, Op::kName)) {
      const double value = steps[n - 2].value;
      steps[n - 2] = steps[n - 1];
      steps[n - 1] = {kLeft[i], 1, 0, 0, value};
    } else {
      return false;
    }
    --depth_;  // two values became one, as the step would have left them
    return true;
  }

  // A run of operands joined by either of two operators, from the left.
  void Chain(void (SoundCompiler::*operand)(), const std::array<std::pair<char, Op>, 2>& ops) {
    (this->*operand)();
    for (;;) {
      auto op = std::find_if(ops.begin(), ops.end(), [&](const auto& o) { return Next(o.first); });
      if (op == ops.end()) return;
      (this->*operand)();
      Emit({op->second, 2});
    }
  }
  void Expression() { Chain(&SoundCompiler::Term, {{{'+', Op::kAdd}, {'-', Op::kSub}}}); }
  void Term() { Chain(&SoundCompiler::Unary, {{{'*', Op::kMul}, {'/', Op::kDiv}}}); }
  void Unary() {
    if (Next('-')) {
      Nest();
      Unary();
      --nesting_;
      Emit({Op::kNeg, 1});
      return;
    }
    Value();
  }
  void Value() {
    Skip();
    if (pos_ >= text_.size()) Fail("a value is missing at the end");
    if (Next('(')) {
      Nest();
      Expression();
      if (!Next(')')) Fail("\")\" expected");
      --nesting_;
      return;
    }
    const char c = text_[pos_];
    if ((c >= '0' && c <= '9') || c == '.') return Number();
    const std::size_t at = pos_;
    const std::string name = Identifier();
    if (name.empty()) Fail("\"" + std::string(1, c) + "\" is not a value");
    if (Next('(')) return Call(name, at);
    if (name == "pi") return Emit({Op::kNumber, 0, 0, 0, kPi});
    auto it = std::find(names_.begin(), names_.end(), name);
    if (it == names_.end()) {
      pos_ = at;
      Fail("\"" + name + "\" is not a name given above");
    }
    if (it - names_.begin() == kPitch) sound_.usesPitch = true;
    Emit({Op::kName, 0, static_cast<std::uint16_t>(it - names_.begin())});
  }
  void Number() {
    const std::size_t from = pos_;
    while (pos_ < text_.size() &&
           ((text_[pos_] >= '0' && text_[pos_] <= '9') || text_[pos_] == '.'))
      ++pos_;
    if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
      ++pos_;
      if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) ++pos_;
      while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') ++pos_;
    }
    const std::string digits(text_.substr(from, pos_ - from));
    char* end = nullptr;
    const double v = std::strtod(digits.c_str(), &end);
    if (end != digits.c_str() + digits.size() || !std::isfinite(v)) {
      pos_ = from;
      Fail("\"" + digits + "\" is not a number");
    }
    Emit({Op::kNumber, 0, 0, 0, v});
  }
  void Call(const std::string& name, std::size_t at) {
    auto f = std::find_if(kFunctions.begin(), kFunctions.end(),
                          [&](const Function& g) { return g.name == name; });
    if (f == kFunctions.end()) {
      pos_ = at;
      Fail("\"" + name + "\" is not a function");
    }
    Nest();
    int args = 0;
    if (!Next(')')) {
      do {
        Expression();
        ++args;
      } while (Next(','));
      if (!Next(')')) Fail("\")\" expected");
    }
    --nesting_;
    if (args < f->least || args > f->most) {
      pos_ = at;
      Fail("\"" + name + "\" takes " + std::to_string(f->least) +
           (f->most > f->least ? " to " + std::to_string(f->most) : "") +
           (f->most == 1 ? " value" : " values") + ", not " + std::to_string(args));
    }
    Emit({f->op, static_cast<std::uint8_t>(args), 0,
          f->memory ? sound_.memories++ : std::uint16_t{0}});
  }

  Sound& sound_;
  std::vector<std::string> names_;  // the given ones, then one a line
  std::string_view text_;
  std::size_t pos_ = 0;
  const std::string* where_ = nullptr;
  int depth_ = 0;    // values held at this step
  int nesting_ = 0;  // brackets open
};

// --- Effects ---------------------------------------------------------------

// A note an effect plays: on an instrument, or a sound of its own.
struct EffectVoice {
  Note note;
  Timbre timbre;  // no player: the sound
  Sound sound;
};

struct Effect {
  std::string name;
  double seconds = 0.0;
  // Decibels under the common peak. Peaks alone make a dense, bright sound
  // far louder than a sparse one, so each effect is set by ear and by its
  // RMS to sit level with the others.
  double levelDb = 0.0;
  std::vector<EffectVoice> voices;
};

void PlayEffect(Bus& bus, const Effect& effect) {
  for (const EffectVoice& v : effect.voices) {
    if (v.timbre.play)
      v.timbre.play(bus, v.note, v.timbre);
    else
      PlaySound(bus, v.note, v.sound);
  }
}

// --- Reading the audio files (docs/audio-format.md) -----------------------

struct InstrumentDef {
  std::string_view name;
  Player play;
  bool pitched;  // plays the note it is given
};

const std::array<InstrumentDef, 12>& Instruments() {
  static const std::array<InstrumentDef, 12> instruments = {{
      {"kick", [](Bus& b, const Note& n, const Timbre&) { Kick(b, n); }, false},
      {"snare", [](Bus& b, const Note& n, const Timbre&) { Snare(b, n); }, false},
      {"hat", [](Bus& b, const Note& n, const Timbre& t) { Hat(b, n, t.decay, t.lengthMs); },
       false},
      {"tom", [](Bus& b, const Note& n, const Timbre&) { Tom(b, n); }, true},
      {"crash", [](Bus& b, const Note& n, const Timbre&) { Crash(b, n); }, false},
      {"bass", [](Bus& b, const Note& n, const Timbre&) { Bass(b, n); }, true},
      {"pad", [](Bus& b, const Note& n, const Timbre& t) { Pad(b, n, t.cutoff); }, true},
      {"pluck", [](Bus& b, const Note& n, const Timbre&) { Pluck(b, n); }, true},
      {"lead", [](Bus& b, const Note& n, const Timbre&) { Lead(b, n); }, true},
      {"keys", [](Bus& b, const Note& n, const Timbre&) { Keys(b, n); }, true},
      {"bell", [](Bus& b, const Note& n, const Timbre&) { Bell(b, n); }, true},
      {"brass", [](Bus& b, const Note& n, const Timbre&) { Brass(b, n); }, true},
  }};
  return instruments;
}

const InstrumentDef* FindInstrument(std::string_view name) {
  for (const InstrumentDef& d : Instruments())
    if (d.name == name) return &d;
  return nullptr;
}

// The checks both files' readers share; every error names the file and the
// field.
class Reader {
 protected:
  explicit Reader(std::string file) : file_(std::move(file)) {}

  [[noreturn]] static void Fail(const std::string& where, const std::string& what) {
    throw LoadError(where + ": " + what);
  }
  static const Json& Field(const Json& object, const char* key, const std::string& where) {
    if (!object.is_object()) Fail(where, "must be an object");
    auto it = object.find(key);
    if (it == object.end()) Fail(where, std::string("\"") + key + "\" is missing");
    return *it;
  }
  static double Number(const Json& object, const char* key, const std::string& where, double low,
                       double high) {
    const Json& v = Field(object, key, where);
    if (!v.is_number() || v.get<double>() < low || v.get<double>() > high) {
      char range[96];
      std::snprintf(range, sizeof range, "\"%s\" must be a number from %g to %g", key, low, high);
      Fail(where, range);
    }
    return v.get<double>();
  }
  // A number that may be left out.
  static double Number(const Json& object, const char* key, const std::string& where, double low,
                       double high, double otherwise) {
    return object.contains(key) ? Number(object, key, where, low, high) : otherwise;
  }
  static int Integer(const Json& object, const char* key, const std::string& where, int low,
                     int high) {
    const double v = Number(object, key, where, low, high);
    if (v != std::floor(v)) Fail(where, std::string("\"") + key + "\" must be a whole number");
    return static_cast<int>(v);
  }
  static std::string Text(const Json& v, const std::string& where) {
    if (!v.is_string()) Fail(where, "must be a text");
    return v.get<std::string>();
  }
  static std::vector<std::string> Texts(const Json& object, const char* key,
                                        const std::string& where) {
    const Json& list = Field(object, key, where);
    const std::string at = where + "." + key;
    if (!list.is_array() || list.empty()) Fail(at, "must be a list of one or more texts");
    std::vector<std::string> out;
    for (std::size_t i = 0; i < list.size(); ++i)
      out.push_back(Text(list[i], at + "[" + std::to_string(i) + "]"));
    return out;
  }
  // The file's list under `key`, each entry read by `read` with its place;
  // no name twice, nor one of `taken` (the other file's clips).
  template <typename T, typename Read>
  std::vector<T> Named(const Json& doc, const char* key, const std::vector<std::string>& taken,
                       const char* takenBy, Read&& read) const {
    const Json& list = Field(doc, key, file_);
    if (!list.is_array()) Fail(file_ + ": " + key, "must be a list");
    std::vector<T> out;
    for (std::size_t i = 0; i < list.size(); ++i) {
      const std::string where = file_ + ": " + key + "[" + std::to_string(i) + "]";
      T item = read(list[i], where);
      for (const T& other : out)
        if (other.name == item.name) Fail(where, "\"" + item.name + "\" is named twice");
      if (std::find(taken.begin(), taken.end(), item.name) != taken.end())
        Fail(where, "\"" + item.name + "\" is " + takenBy + " name");
      out.push_back(std::move(item));
    }
    return out;
  }

  // `instrument` and the settings it takes.
  static Timbre ReadTimbre(const InstrumentDef& d, const Json& t, const std::string& where) {
    Timbre timbre{d.play};
    if (d.name == "hat") {
      timbre.decay = Integer(t, "decay", where, 1, 1000);
      timbre.lengthMs = Integer(t, "length", where, 1, 1000);
    }
    if (d.name == "pad") timbre.cutoff = Integer(t, "cutoff", where, 20, 20000);
    return timbre;
  }

  static bool IsChord(std::string_view text) {
    std::size_t pos = 0;
    if (!IsPitch(text, pos)) return false;
    PitchClass(text, pos);
    if (pos < text.size() && text[pos] == 'm') ++pos;
    return pos == text.size();
  }
  static bool IsNote(std::string_view token) {
    std::size_t pos = 0;
    if (!IsPitch(token, pos)) return false;
    PitchClass(token, pos);
    return pos + 1 == token.size() && token[pos] >= '0' && token[pos] <= '8';
  }

  std::string file_;
};

// Reads the songs' file.
class SongReader : Reader {
 public:
  explicit SongReader(std::string file) : Reader(std::move(file)) {}

  // `effects`: the effects' names, which no song may have.
  std::vector<Song> Songs(const Json& doc, const std::vector<std::string>& effects) {
    return Named<Song>(doc, "songs", effects, "an effect's",
                       [&](const Json& s, const std::string& where) { return Read(s, where); });
  }

 private:
  // A bar is sixteen steps, each one the track's part allows.
  static void CheckBar(const std::string& bar, Part part, const std::string& where) {
    const std::vector<std::string_view> steps = Steps(bar, part);
    if (steps.size() != kStepsPerBar)
      Fail(where,
           std::to_string(steps.size()) + " steps, a bar has " + std::to_string(kStepsPerBar));
    static const std::array<std::string_view, 3> kSteps = {"x.o-", "13578.-", "1.-"};
    for (std::string_view step : steps) {
      const bool ok = part == Part::kMelody ? step == "-" || step == "." || IsNote(step)
                                            : kSteps[static_cast<std::size_t>(part)].find(step) !=
                                                  std::string_view::npos;
      if (!ok) Fail(where, "\"" + std::string(step) + "\" is not a step of this part");
    }
  }

  Song Read(const Json& s, std::string where) {
    Song song;
    song.name = Text(Field(s, "name", where), where + ".name");
    where += " (" + song.name + ")";
    song.bpm = Number(s, "bpm", where, 20, 400);
    song.bars = Integer(s, "bars", where, 1, 256);
    song.chords = Texts(s, "chords", where);
    for (std::size_t i = 0; i < song.chords.size(); ++i)
      if (!IsChord(song.chords[i]))
        Fail(where + ".chords[" + std::to_string(i) + "]",
             "\"" + song.chords[i] + "\" is not a chord (\"C\", \"F#m\", \"Bb\")");
    // Every voice (a bar's note and its release) and the echo's memory are
    // shorter than the loop: its end joins its start.
    const double bar = 4.0 * 60.0 / song.bpm;
    if (SongSeconds(song) < std::max(4.0, bar + 1.0)) {
      char lasts[96];
      std::snprintf(lasts, sizeof lasts, "lasts %g s, less than a bar and a second or 4 s",
                    SongSeconds(song));
      Fail(where, lasts);
    }
    const Json& tracks = Field(s, "tracks", where);
    if (!tracks.is_array() || tracks.empty())
      Fail(where + ".tracks", "must be a list of one or more tracks");
    for (std::size_t i = 0; i < tracks.size(); ++i)
      song.tracks.push_back(ReadTrack(tracks[i], where + ".tracks[" + std::to_string(i) + "]"));
    return song;
  }

  Track ReadTrack(const Json& t, const std::string& where) {
    static const std::array<std::string_view, 4> kParts = {"drum", "tones", "chord", "melody"};
    Track track;
    const std::string part = Text(Field(t, "part", where), where + ".part");
    auto p = std::find(kParts.begin(), kParts.end(), part);
    if (p == kParts.end())
      Fail(where + ".part", "\"" + part + "\" is not drum, tones, chord or melody");
    track.part = static_cast<Part>(p - kParts.begin());
    const std::string instrument = Text(Field(t, "instrument", where), where + ".instrument");
    const InstrumentDef* d = FindInstrument(instrument);
    if (!d) Fail(where + ".instrument", "\"" + instrument + "\" is not an instrument");
    track.timbre = ReadTimbre(*d, t, where);
    if (track.part == Part::kChordTone || track.part == Part::kChord)
      track.base = Integer(t, "base", where, 0, 115);
    track.gain = Number(t, "gain", where, 0, 4);
    track.pan = Number(t, "pan", where, -1, 1);
    track.spread = Number(t, "spread", where, 0, 2);
    track.send = Number(t, "echo", where, 0, 1);
    track.bars = Texts(t, "bars", where);
    for (std::size_t i = 0; i < track.bars.size(); ++i)
      CheckBar(track.bars[i], track.part, where + ".bars[" + std::to_string(i) + "]");
    return track;
  }
};

// Reads the effects' file: its instruments (sounds with a name), then the
// effects.
class EffectReader : Reader {
 public:
  explicit EffectReader(std::string file) : Reader(std::move(file)) {}

  // `songs`: the songs' names, which no effect may have.
  std::vector<Effect> Effects(const Json& doc, const std::vector<std::string>& songs) {
    if (doc.is_object() && doc.contains("instruments"))
      instruments_ = Named<NamedSound>(
          doc, "instruments", {}, "", [&](const Json& s, const std::string& where) {
            NamedSound named;
            named.name = Text(Field(s, "name", where), where + ".name");
            if (FindInstrument(named.name))
              Fail(where + ".name", "\"" + named.name + "\" is a built-in instrument");
            named.sound = ReadSound(s, where + " (" + named.name + ")");
            return named;
          });
    return Named<Effect>(doc, "effects", songs, "a song's",
                         [&](const Json& e, const std::string& where) { return Read(e, where); });
  }

 private:
  struct NamedSound {
    std::string name;
    Sound sound;
  };

  static Sound ReadSound(const Json& s, const std::string& where) {
    Sound sound;
    sound.release = Number(s, "release", where, 0, 10, 0.0);
    const std::vector<std::string> lines = Texts(s, "sound", where);
    if (lines.size() > SoundCompiler::kMaxLines)
      Fail(where + ".sound", "has " + std::to_string(lines.size()) + " lines, at most " +
                                 std::to_string(SoundCompiler::kMaxLines));
    SoundCompiler compiler(sound);
    for (std::size_t i = 0; i < lines.size(); ++i)
      compiler.Line(lines[i], where + ".sound[" + std::to_string(i) + "]");
    compiler.Finish(where + ".sound");
    return sound;
  }

  Effect Read(const Json& e, std::string where) {
    Effect effect;
    effect.name = Text(Field(e, "name", where), where + ".name");
    where += " (" + effect.name + ")";
    effect.seconds = Number(e, "seconds", where, 0.01, 10);
    effect.levelDb = Number(e, "level", where, -60, 0, 0.0);
    const Json& voices = Field(e, "voices", where);
    if (!voices.is_array() || voices.empty())
      Fail(where + ".voices", "must be a list of one or more voices");
    for (std::size_t i = 0; i < voices.size(); ++i) {
      const std::string at = where + ".voices[" + std::to_string(i) + "]";
      effect.voices.push_back(ReadVoice(voices[i], at));
      if (effect.voices.back().note.start >= effect.seconds)
        Fail(at, "starts after the effect's end");
    }
    return effect;
  }

  EffectVoice ReadVoice(const Json& v, const std::string& where) {
    EffectVoice voice;
    Note& n = voice.note;
    n.start = Number(v, "at", where, 0, 10, 0.0);
    n.length = Number(v, "held", where, 0.001, 10);
    n.velocity = Number(v, "gain", where, 0, 4, 1.0);
    n.pan = Number(v, "pan", where, -1, 1, 0.0);
    n.send = Number(v, "echo", where, 0, 1, 0.0);
    const bool hasNote = v.contains("note"), hasHz = v.contains("hz");
    if (hasNote && hasHz) Fail(where, "gives a \"note\" or \"hz\", not both");
    if (hasNote) {
      const std::string note = Text(v["note"], where + ".note");
      if (!IsNote(note)) Fail(where + ".note", "\"" + note + "\" is not a note (\"C5\", \"F#4\")");
      n.hz = MidiToHz(NoteNumber(note));
    }
    if (hasHz) n.hz = Number(v, "hz", where, 1, 20000);
    if (v.contains("instrument") == v.contains("sound"))
      Fail(where, "plays an \"instrument\" or a \"sound\" of its own");
    bool pitched = false;
    if (v.contains("sound")) {
      voice.sound = ReadSound(v, where);
      pitched = voice.sound.usesPitch;
    } else {
      const std::string name = Text(v["instrument"], where + ".instrument");
      auto own = std::find_if(instruments_.begin(), instruments_.end(),
                              [&](const NamedSound& s) { return s.name == name; });
      const InstrumentDef* d = FindInstrument(name);
      if (d) {
        voice.timbre = ReadTimbre(*d, v, where);
        pitched = d->pitched;
      } else if (own != instruments_.end()) {
        voice.sound = own->sound;
        pitched = voice.sound.usesPitch;
      } else {
        Fail(where + ".instrument", "\"" + name + "\" is not an instrument");
      }
    }
    if (pitched && !hasNote && !hasHz) Fail(where, "needs a \"note\" or \"hz\"");
    return voice;
  }

  std::vector<NamedSound> instruments_;
};

// --- Clip table and mastering ----------------------------------------------

// What a render plays: the songs, then the effects.
struct ClipDef {
  std::string name;
  bool loop = false;
  double seconds = 0.0;
  const Song* song = nullptr;      // a song's
  const Effect* effect = nullptr;  // an effect's
  double levelDb = 0.0;
  void Play(Bus& bus) const {
    if (song)
      PlaySong(bus, *song);
    else
      PlayEffect(bus, *effect);
  }
};

struct Book {
  std::vector<Song> songs;
  std::vector<Effect> effects;
  std::vector<ClipDef> clips;
  std::vector<std::string> names;
};

std::unique_ptr<Book> MakeBook(std::vector<Song> songs, std::vector<Effect> effects) {
  auto book = std::make_unique<Book>();
  book->songs = std::move(songs);
  book->effects = std::move(effects);
  for (const Song& s : book->songs) book->clips.push_back({s.name, true, SongSeconds(s), &s});
  for (const Effect& e : book->effects)
    book->clips.push_back({e.name, false, e.seconds, nullptr, &e, e.levelDb});
  for (const ClipDef& c : book->clips) book->names.push_back(c.name);
  return book;
}

template <typename T>
std::vector<std::string> NamesOf(const std::vector<T>& items) {
  std::vector<std::string> names;
  for (const T& item : items) names.push_back(item.name);
  return names;
}

std::unique_ptr<Book>& Handed() {
  static std::unique_ptr<Book> book;
  return book;
}

// The files handed over, else the asset folder's, read the first time they
// are needed; a bad file is reported once and the game plays without its
// clips.
const Book& TheBook() {
  if (const auto& handed = Handed()) return *handed;
  static const std::unique_ptr<Book> book = [] {
    std::vector<Song> songs;
    std::vector<Effect> effects;
#ifdef GROOVE_ASSET_DIR
    const AssetLibrary assets;
    try {
      effects =
          EffectReader(Synth::kEffectsFile).Effects(assets.ReadJsonFile(Synth::kEffectsFile), {});
    } catch (const LoadError& e) {
      std::fprintf(stderr, "groove: %s (playing without effects)\n", e.what());
    }
    try {
      songs = SongReader(Synth::kSongsFile)
                  .Songs(assets.ReadJsonFile(Synth::kSongsFile), NamesOf(effects));
    } catch (const LoadError& e) {
      std::fprintf(stderr, "groove: %s (playing without music)\n", e.what());
    }
#endif
    return MakeBook(std::move(songs), std::move(effects));
  }();
  return *book;
}

const std::vector<ClipDef>& Clips() {
  return TheBook().clips;
}

const ClipDef* Find(std::string_view name) {
  for (const ClipDef& c : Clips()) {
    if (c.name == name) return &c;
  }
  return nullptr;
}

Json ParseHanded(std::string_view json, const std::string& file) {
  try {
    return Json::parse(json.begin(), json.end(), nullptr, true, true);
  } catch (const Json::exception& e) {
    throw LoadError(file + ": " + e.what());
  }
}

// Render and ClipFrames must agree to the frame, so both round here.
long long FrameCount(const ClipDef& c, int rate) {
  return std::llround(c.seconds * rate);
}

// Echo on the send: a dotted-eighth-ish delay with the right channel trailing
// the left for width. Each repeat is the send from one delay further back at
// 0.35 of the repeat before; the ninth would be some 80 dB under the music,
// so the echo of a frame is a sum over the 2.4 s of send before it. A stretch
// of a loop made from its own send and the send before it (the preroll),
// counted round the loop's end, then comes out exactly as the same frames of
// the whole loop do, and the echoes of the last bar land on the first.
constexpr int kEchoRepeats = 8;
constexpr float kEchoFeedback = 0.35f;

std::size_t EchoDelay(int rate) {
  return static_cast<std::size_t>(0.3 * rate);
}

// Send frames a stretch needs before its first: every repeat of it, on the
// channel that trails.
std::size_t EchoPreroll(int rate) {
  const std::size_t delay = EchoDelay(rate);
  return kEchoRepeats * delay + delay / 2;
}

void AddEcho(Bus& bus) {
  const std::size_t delay = EchoDelay(bus.rate);
  const std::size_t offset = delay / 2;
  if (delay == 0) return;
  const std::size_t pre = bus.sendLength - bus.length;  // the preroll; none for an effect
  const std::vector<float>& send = bus.echoSend;
  // The echo at send frame i; before an effect's first frame there is none.
  auto echo = [&](std::size_t i) {
    float e = 0.0f, g = 1.0f;
    for (int r = 0; r < kEchoRepeats && i >= delay; ++r) {
      i -= delay;
      e += g * send[i];
      g *= kEchoFeedback;
    }
    return e;
  };
  for (std::size_t j = 0; j < bus.length; ++j) {
    bus.left[j] += 0.6f * echo(pre + j);
    if (pre + j >= offset) bus.right[j] += 0.6f * echo(pre + j - offset);
  }
}

// Rounds off the drum peaks so the music can sit louder under the effects
// without clipping. Memoryless, so it cannot disturb the loop joint; for
// |x| <= 1.5 this rational tanh is accurate.
float Saturate(float x) {
  return x * (27.0f + x * x) / (27.0f + 9.0f * x * x);
}

// A 16-bit sample, rounded half away from zero.
int16_t ToPcm(double v) {
  const double x = std::clamp(v, -1.0, 1.0) * 32767.0;
  return static_cast<int16_t>(x < 0.0 ? x - 0.5 : x + 0.5);
}

// A loop's level, measured over all of it: each channel's mean (taken out,
// unlike a filter this keeps the loop seamless) and the largest swing from
// it over both channels, which the saturation is driven to.
struct LoopLevels {
  std::array<double, 2> sum{};
  std::array<float, 2> low{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
  std::array<float, 2> high{std::numeric_limits<float>::lowest(),
                            std::numeric_limits<float>::lowest()};
  std::size_t frames = 0;

  void Add(const Bus& bus) {
    const std::array<const std::vector<float>*, 2> ch = {&bus.left, &bus.right};
    for (std::size_t c = 0; c < 2; ++c) {
      const std::vector<float>& x = *ch[c];
      for (std::size_t i = 0; i < bus.length; ++i) {
        sum[c] += x[i];
        low[c] = std::min(low[c], x[i]);
        high[c] = std::max(high[c], x[i]);
      }
    }
    frames += bus.length;
  }
  float Mean(std::size_t c) const {
    return frames ? static_cast<float>(sum[c] / static_cast<double>(frames)) : 0.0f;
  }
  float Peak() const {
    float peak = 0.0f;
    if (frames == 0) return peak;
    for (std::size_t c = 0; c < 2; ++c)
      peak = std::max({peak, high[c] - Mean(c), Mean(c) - low[c]});
    return peak;
  }
};

// A stretch of a loop as 16-bit stereo: the mean out, the saturation, and
// the level that brings the saturated peak (saturation is monotonic, so
// that is Saturate(1.5)) to 0.89 of full scale.
void WriteLoop(const Bus& bus, const float (&mean)[2], float peak, double levelDb, int16_t* out) {
  const float drive = peak > 1e-9f ? 1.5f / peak : 0.0f;
  const double gain = 0.89 * std::pow(10.0, levelDb / 20.0) / Saturate(1.5f);
  for (std::size_t i = 0; i < bus.length; ++i) {
    out[2 * i] = ToPcm(Saturate((bus.left[i] - mean[0]) * drive) * gain);
    out[2 * i + 1] = ToPcm(Saturate((bus.right[i] - mean[1]) * drive) * gain);
  }
}

void MasterEffect(Bus& bus, double levelDb, std::vector<int16_t>& out) {
  const std::size_t n = bus.frames;
  for (std::vector<float>* ch : {&bus.left, &bus.right}) {
    auto& x = *ch;
    // A one-pole DC blocker (about 20 Hz): unlike the mean it leaves the
    // silent start of the effect silent.
    const double pole = std::exp(-kTwoPi * 20.0 / bus.rate);
    double prevIn = 0.0, prevOut = 0.0;
    for (float& v : x) {
      const double y = v - prevIn + pole * prevOut;
      prevIn = v;
      prevOut = y;
      v = static_cast<float>(y);
    }
    // Effects end in silence even if a tail was still ringing.
    const std::size_t tail = std::min(n / 5, static_cast<std::size_t>(0.03 * bus.rate));
    for (std::size_t i = 0; i < tail; ++i) {
      const double g = 0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / tail);
      x[n - 1 - i] = static_cast<float>(x[n - 1 - i] * g);
    }
  }
  float peak = 0.0f;
  for (std::size_t i = 0; i < n; ++i) {
    peak = std::max({peak, std::abs(bus.left[i]), std::abs(bus.right[i])});
  }
  const double gain = peak > 1e-9f ? 0.85 * std::pow(10.0, levelDb / 20.0) / peak : 0.0;
  out.resize(n * 2);
  for (std::size_t i = 0; i < n; ++i) {
    out[2 * i] = ToPcm(bus.left[i] * gain);
    out[2 * i + 1] = ToPcm(bus.right[i] * gain);
  }
}

// Mixes frames [begin, begin + length) of a clip, counted round a loop's
// end, echo included, into bus.left and bus.right (their first `length`
// values). The bus's buffers keep their memory from one stretch to the next.
void MixStretch(const ClipDef& c, int rate, std::size_t begin, std::size_t length, Bus& bus) {
  bus.rate = rate;
  bus.loop = c.loop;
  bus.frames = static_cast<std::size_t>(FrameCount(c, rate));
  bus.rng = Rng{};
  bus.voices = 0;
  bus.begin = begin;
  bus.length = length;
  const std::size_t pre = c.loop ? EchoPreroll(rate) : 0;
  assert(!c.loop || pre < bus.frames);
  bus.sendBegin = c.loop ? bus.Offset(begin, pre % bus.frames) : 0;
  bus.sendLength = length + pre;
  bus.left.assign(length, 0.0f);
  bus.right.assign(length, 0.0f);
  bus.echoSend.assign(bus.sendLength, 0.0f);
  c.Play(bus);
  AddEcho(bus);
}

}  // namespace

const std::vector<std::string>& Synth::ClipNames() {
  return TheBook().names;
}

void Synth::LoadSongs(std::string_view json, const std::string& file) {
  const Book& now = TheBook();
  std::vector<Song> songs = SongReader(file).Songs(ParseHanded(json, file), NamesOf(now.effects));
  Handed() = MakeBook(std::move(songs), now.effects);
}

void Synth::LoadEffects(std::string_view json, const std::string& file) {
  const Book& now = TheBook();
  std::vector<Effect> effects =
      EffectReader(file).Effects(ParseHanded(json, file), NamesOf(now.songs));
  Handed() = MakeBook(now.songs, std::move(effects));
}

double Synth::ClipLength(std::string_view name) {
  const ClipDef* c = Find(name);
  return c ? c->seconds : -1.0;
}

long long Synth::ClipFrames(std::string_view name, int sampleRate) {
  const ClipDef* c = Find(name);
  if (!c || sampleRate < kMinSampleRate || sampleRate > kMaxSampleRate) return -1;
  return FrameCount(*c, sampleRate);
}

bool Synth::IsLoop(std::string_view name) {
  const ClipDef* c = Find(name);
  return c && c->loop;
}

bool Synth::Render(std::string_view name, int sampleRate, std::vector<int16_t>& interleavedStereo) {
  interleavedStereo.clear();
  const ClipDef* c = Find(name);
  if (!c || sampleRate < kMinSampleRate || sampleRate > kMaxSampleRate) return false;
  const auto frames = static_cast<std::size_t>(FrameCount(*c, sampleRate));
  Bus bus;
  MixStretch(*c, sampleRate, 0, frames, bus);
  std::vector<float>().swap(bus.echoSend);  // its memory back before the output is made
  if (!c->loop) {
    MasterEffect(bus, c->levelDb, interleavedStereo);
    return true;
  }
  LoopLevels levels;
  levels.Add(bus);
  const float mean[2] = {levels.Mean(0), levels.Mean(1)};
  interleavedStereo.resize(frames * 2);
  WriteLoop(bus, mean, levels.Peak(), c->levelDb, interleavedStereo.data());
  return true;
}

namespace {
// The stream's buffers lent to a bus for one stretch, and taken back.
struct LentBus {
  Bus bus;
  std::vector<float>&left, &right, &send;
  LentBus(std::vector<float>& l, std::vector<float>& r, std::vector<float>& s)
      : left(l), right(r), send(s) {
    bus.left.swap(left);
    bus.right.swap(right);
    bus.echoSend.swap(send);
  }
  ~LentBus() {
    bus.left.swap(left);
    bus.right.swap(right);
    bus.echoSend.swap(send);
  }
};
}  // namespace

bool MusicStream::Open(std::string_view name, int sampleRate) {
  clip_ = -1;
  rate_ = 0;
  frames_ = 0;
  const ClipDef* c = Find(name);
  if (!c || !c->loop || sampleRate < Synth::kMinSampleRate || sampleRate > Synth::kMaxSampleRate)
    return false;
  const auto frames = static_cast<std::size_t>(FrameCount(*c, sampleRate));
  const auto step = static_cast<std::size_t>(kMeasureSeconds * sampleRate);
  LoopLevels levels;
  {
    LentBus lent(left_, right_, send_);
    for (std::size_t at = 0; at < frames; at += step) {
      MixStretch(*c, sampleRate, at, std::min(step, frames - at), lent.bus);
      levels.Add(lent.bus);
    }
  }
  clip_ = static_cast<int>(c - Clips().data());
  rate_ = sampleRate;
  frames_ = static_cast<long long>(frames);
  mean_[0] = levels.Mean(0);
  mean_[1] = levels.Mean(1);
  peak_ = levels.Peak();
  return true;
}

void MusicStream::Trim() {
  std::vector<float>().swap(left_);
  std::vector<float>().swap(right_);
  std::vector<float>().swap(send_);
}

void MusicStream::Read(long long position, std::size_t frames, int16_t* out) {
  if (!isOpen()) {
    std::fill(out, out + 2 * frames, int16_t{0});
    return;
  }
  assert(frames <= static_cast<std::size_t>(frames_));
  frames = std::min(frames, static_cast<std::size_t>(frames_));
  position %= frames_;
  if (position < 0) position += frames_;
  const ClipDef& c = Clips()[static_cast<std::size_t>(clip_)];
  LentBus lent(left_, right_, send_);
  MixStretch(c, rate_, static_cast<std::size_t>(position), frames, lent.bus);
  WriteLoop(lent.bus, mean_, peak_, c.levelDb, out);
}

}  // namespace groove::audio
