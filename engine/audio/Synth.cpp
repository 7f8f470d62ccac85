// A tiny sequencer and a handful of instruments that write the game's music
// and effects into a float stereo mix. Songs are tables of sixteenth-note
// steps, read from their asset file; effects are short scripts of notes and
// sweeps. Music is mixed on a circular buffer (tails wrap to the start),
// which is what makes the loops join without a click.
#include "engine/audio/Synth.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <cstdio>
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

// Inharmonic partials give the glassy ring of the coins and chimes.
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

struct Track;
using Player = void (*)(Bus&, const Note&, const Track&);

struct Track {
  Part part = Part::kDrum;
  Player play = nullptr;  // the instrument
  int base = 0;           // lowest MIDI note tones are placed from (not used by drums)
  double gain = 0.0;
  double pan = 0.0;
  double spread = 0.0;  // alternate steps pan this far either side of `pan`
  double send = 0.0;
  int decay = 0, lengthMs = 0;    // a hat's
  int cutoff = 0;                 // a pad's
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

// A bar's steps: one a character, or a melody's space-separated tokens.
std::vector<std::string_view> Steps(std::string_view bar, Part part) {
  std::vector<std::string_view> out;
  if (part != Part::kMelody) {
    for (std::size_t i = 0; i < bar.size(); ++i) out.push_back(bar.substr(i, 1));
  } else {
    std::size_t i = 0;
    while (i < bar.size()) {
      if (bar[i] == ' ') {
        ++i;
        continue;
      }
      const std::size_t end = std::min(bar.find(' ', i), bar.size());
      out.push_back(bar.substr(i, end - i));
      i = end;
    }
  }
  return out;
}

std::vector<std::string_view> Tokens(std::string_view bar, Part part) {
  auto out = Steps(bar, part);
  assert(out.size() == kStepsPerBar);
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
            track.play(bus, n, track);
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
            track.play(bus, n, track);
            break;
          }
          case Part::kChord:
            n.hz = MidiToHz(Place(chord.root, track.base));
            n.hz2 = MidiToHz(Place((chord.root + chord.third) % 12, track.base));
            n.hz3 = MidiToHz(Place((chord.root + 7) % 12, track.base));
            track.play(bus, n, track);
            break;
          case Part::kMelody:
            n.hz = MidiToHz(NoteNumber(tok));
            track.play(bus, n, track);
            break;
        }
      }
    }
  }
}

// --- Effects ---------------------------------------------------------------

void RenderClick(Bus& bus) {
  const double rate = bus.rate;
  Phase hi, lo;
  const double f1 = std::exp(-90.0 / rate), f2 = std::exp(-60.0 / rate),
               f3 = std::exp(-400.0 / rate);
  double a1 = 0.7, a2 = 0.5, a3 = 0.3;
  Voice(bus, Note{}, 0.07, [&](double) {
    const double v =
        Sine(hi.Step(2200.0, rate)) * a1 + Sine(lo.Step(620.0, rate)) * a2 + bus.rng.Next() * a3;
    a1 *= f1;
    a2 *= f2;
    a3 *= f3;
    return Mono(v);
  });
}

// Square blip for the first note, then the held upper note: the classic
// "got it" interval of a fourth.
void Blip(Bus& bus, const Note& n, double decay) {
  const double rate = bus.rate;
  Phase ph;
  LowPass lp;
  lp.Set(5000.0, rate);
  const double fade = std::exp(-decay / rate);
  double amp = 1.0;
  Voice(bus, n, n.length, [&](double) {
    const double v = lp(Pulse(ph.Step(n.hz, rate), n.hz / rate, 0.5)) * amp;
    amp *= fade;
    return Mono(v);
  });
}

void RenderCoin(Bus& bus) {
  Blip(bus, {0.0, 0.075, MidiToHz(83), 0.5, -0.1, 0.0}, 2.0);  // B5
  Blip(bus, {0.075, 0.36, MidiToHz(88), 0.5, 0.1, 0.0}, 8.0);  // E6
}

void RenderRewardCoin(Bus& bus) {
  const std::array<int, 4> arp = {88, 92, 95, 100};  // E major, rising
  for (std::size_t i = 0; i < arp.size(); ++i) {
    const double pan = -0.5 + static_cast<double>(i) / 3.0;
    Bell(bus, {0.05 * static_cast<double>(i), 0.6, MidiToHz(arp[i]), 0.45, pan, 0.35});
  }
  // Sparkles: high pings scattered in time and across the stereo field.
  Rng sparkle;
  for (int i = 0; i < 10; ++i) {
    const double when = 0.15 + 0.045 * i + 0.02 * sparkle.Next();
    const double hz = 3000.0 + 1500.0 * (sparkle.Next() + 1.0);
    Bell(bus, {when, 0.2, hz, 0.12 * (1.0 - i / 12.0), sparkle.Next() * 0.8, 0.3});
  }
}

void RenderGesture(Bus& bus) {
  const double rate = bus.rate;
  LowPass lp;
  HighPass hp;
  std::size_t k = 0;
  // Whoosh: filtered noise whose band rises and sweeps left to right.
  Voice(bus, Note{}, 0.45, [&](double t) {
    const double x = t / 0.45;
    if (k++ % 16 == 0) {
      lp.Set(600.0 + 6000.0 * x, rate);
      hp.Set(300.0 + 2500.0 * x, rate);
    }
    const double v = hp(lp(bus.rng.Next())) * std::sin(kPi * x) * 1.4;
    const double pan = (x - 0.5) * 1.2;
    return Stereo{v * (1.0 - pan) * 0.7, v * (1.0 + pan) * 0.7};
  });
  Bell(bus, {0.12, 0.4, MidiToHz(84), 0.4, -0.2, 0.3});  // C6
  Bell(bus, {0.22, 0.38, MidiToHz(91), 0.4, 0.2, 0.3});  // G6
}

void RenderDrillHit(Bus& bus) {
  const double rate = bus.rate;
  Kick(bus, {0.0, 0.1, 0.0, 0.8, 0.0, 0.0});
  Phase gate, ring1, ring2;
  const double fade = std::exp(-9.0 / rate);
  const double ringFade = std::exp(-22.0 / rate);
  double amp = 1.0, ringAmp = 0.35, held = 0.0;
  std::size_t k = 0;
  const auto holdEvery = static_cast<std::size_t>(std::max(1, bus.rate / 5000));
  // Sample-and-hold noise is gritty; the 55 Hz gate makes it rattle like
  // debris.
  Voice(bus, Note{}, 0.48, [&](double) {
    if (k++ % holdEvery == 0) held = bus.rng.Next();
    const double crush = std::copysign(std::sqrt(std::abs(held)), held);
    const double rattle = 0.6 + 0.4 * (gate.Step(55.0, rate) < 0.5 ? 1.0 : -1.0);
    const double metal = Pulse(ring1.Step(310.0, rate), 310.0 / rate, 0.5) +
                         Pulse(ring2.Step(467.0, rate), 467.0 / rate, 0.5);
    const double v = crush * amp * rattle * 0.7 + metal * ringAmp * 0.5;
    amp *= fade;
    ringAmp *= ringFade;
    return Stereo{v, 0.85 * v + 0.15 * crush * amp};
  });
}

void RenderIntroLetters(Bus& bus) {
  const double step = 0.09;
  for (int i = 0; i < 4; ++i) {
    Snare(bus, {step * i, step, 0.0, 0.35 + 0.15 * i, 0.1 * (i - 1.5), 0.1});
  }
  Tom(bus, {step * 4, step, 200.0, 0.8, 0.3, 0.0});
  Tom(bus, {step * 5, step, 140.0, 0.8, -0.3, 0.0});
  const double hit = step * 6;
  Kick(bus, {hit, 0.1, 0.0, 1.0, 0.0, 0.0});
  Crash(bus, {hit, 0.1, 0.0, 0.25, 0.0, 0.0});
  for (int midi : {48, 60, 64, 67, 72}) {  // C major stab
    Brass(bus, {hit, 0.22, MidiToHz(midi), 0.25, (midi - 60) / 16.0, 0.3});
  }
}

// Four sinking trombone notes, each opened and closed by a wah filter; the last
// one wobbles.
void RenderDeath(Bus& bus) {
  const double rate = bus.rate;
  Snare(bus, {0.0, 0.1, 0.0, 0.5, 0.0, 0.0});
  Kick(bus, {0.0, 0.1, 0.0, 0.7, 0.0, 0.0});
  const std::array<int, 4> notes = {67, 66, 65, 64};  // G4 F#4 F4 E4
  for (std::size_t i = 0; i < notes.size(); ++i) {
    const bool last = i + 1 == notes.size();
    const double held = last ? 0.6 : 0.2;
    const double hz = MidiToHz(notes[i]);
    Phase a, b, lfo;
    LowPass lp;
    std::size_t k = 0;
    Voice(
        bus, {0.08 + 0.24 * static_cast<double>(i), held, hz, 0.5, 0.0, 0.25}, held + 0.1,
        [&](double t) {
          const double wobble = last ? Sine(lfo.Step(6.0, rate)) : 0.0;
          const double bend = last ? std::pow(2.0, -t * 0.25) : 1.0;
          const double f = hz * bend * (1.0 + 0.01 * wobble);
          if (k++ % 16 == 0) {
            const double open = last ? 0.5 + 0.5 * wobble : std::sin(kPi * std::min(1.0, t / held));
            lp.Set(300.0 + 2000.0 * open, rate);
          }
          const double v = Saw(a.Step(f, rate), f / rate) + Saw(b.Step(f * 0.996, rate), f / rate);
          return Mono(lp(v) * 0.5 * Adsr(t, held, 0.02, 0.05, 0.85, 0.1));
        });
  }
}

void RenderBossBeam(Bus& bus) {
  const double rate = bus.rate;
  const double charge = 0.9;
  Phase l, r, lfo;
  LowPass lpl, lpr;
  std::size_t k = 0;
  // Charge: pitch, brightness, wobble speed and width all climb together.
  Voice(bus, {0.0, charge, 0.0, 0.6, 0.0, 0.2}, charge, [&](double t) {
    const double x = t / charge;
    const double hz = 110.0 * std::pow(8.0, x * x);
    const double wob = 1.0 + 0.03 * Sine(lfo.Step(6.0 + 30.0 * x, rate));
    if (k++ % 16 == 0) {
      lpl.Set(400.0 + 5000.0 * x, rate);
      lpr.Set(400.0 + 5000.0 * x, rate);
    }
    const double detune = 1.0 + 0.01 * x;
    const double vl = lpl(Saw(l.Step(hz * wob * detune, rate), hz / rate));
    const double vr = lpr(Pulse(r.Step(hz * wob / detune, rate), hz / rate, 0.4));
    const double amp = 0.2 + 0.8 * x;
    return Stereo{vl * amp, vr * amp};
  });
  // Zap: a bright falling pulse with a noise spray.
  Phase z;
  const double fall = std::exp(-9.0 / rate);
  const double fade = std::exp(-8.0 / rate);
  double pitch = 1.0, amp = 1.0;
  Voice(bus, {charge, 0.45, 0.0, 0.7, 0.0, 0.3}, 0.45, [&](double) {
    const double hz = 200.0 + 1800.0 * pitch;
    const double v = Pulse(z.Step(hz, rate), hz / rate, 0.5) * 0.7 + bus.rng.Next() * 0.35;
    pitch *= fall;
    amp *= fade;
    return Mono(v * amp);
  });
}

void RenderWin(Bus& bus) {
  struct Hit {
    double at, held;
    int midi;
  };
  const std::array<Hit, 6> fanfare = {{{0.0, 0.11, 67},
                                       {0.12, 0.11, 72},
                                       {0.24, 0.11, 76},
                                       {0.36, 0.22, 79},
                                       {0.6, 0.11, 76},
                                       {0.72, 0.75, 79}}};
  for (const Hit& h : fanfare) Brass(bus, {h.at, h.held, MidiToHz(h.midi), 0.45, 0.0, 0.3});
  for (int midi : {48, 60, 64, 67}) {  // the final chord under the top note
    Brass(bus, {0.72, 0.75, MidiToHz(midi), 0.22, (midi - 58) / 14.0, 0.2});
  }
  Kick(bus, {0.72, 0.1, 0.0, 0.7, 0.0, 0.0});
  Crash(bus, {0.72, 0.1, 0.0, 0.2, 0.0, 0.0});
  Snare(bus, {0.6, 0.1, 0.0, 0.3, 0.0, 0.0});
}

// --- Clip table and mastering ----------------------------------------------

// The effects, made from code.
struct EffectDef {
  std::string_view name;
  double seconds;
  void (*render)(Bus&);
  // Decibels under the common peak. Peaks alone make a dense, bright sound
  // such as the coin far louder than a sparse one, so each effect is set
  // here by ear and by its RMS to sit level with the others; the frequent
  // ones a little under, so a streak of them does not cover the music.
  double levelDb = 0.0;
};

const std::array<EffectDef, 9>& Effects() {
  static const std::array<EffectDef, 9> effects = {{
      {"sfx_click", 0.08, RenderClick},
      {"sfx_coin", 0.45, RenderCoin, -10.0},
      {"sfx_reward_coin", 0.85, RenderRewardCoin, -1.0},
      {"sfx_gesture", 0.65, RenderGesture},
      {"sfx_drill_hit", 0.5, RenderDrillHit},
      {"sfx_intro_letters", 1.4, RenderIntroLetters},
      {"sfx_death", 1.5, RenderDeath},
      {"sfx_boss_beam", 1.4, RenderBossBeam, -4.5},
      {"sfx_win", 1.8, RenderWin},
  }};
  return effects;
}

// --- Songs, read from their asset file (docs/audio-format.md) -------------

struct InstrumentDef {
  std::string_view name;
  Player play;
};

const std::array<InstrumentDef, 8>& Instruments() {
  static const std::array<InstrumentDef, 8> instruments = {{
      {"kick", [](Bus& b, const Note& n, const Track&) { Kick(b, n); }},
      {"snare", [](Bus& b, const Note& n, const Track&) { Snare(b, n); }},
      {"hat", [](Bus& b, const Note& n, const Track& t) { Hat(b, n, t.decay, t.lengthMs); }},
      {"bass", [](Bus& b, const Note& n, const Track&) { Bass(b, n); }},
      {"pad", [](Bus& b, const Note& n, const Track& t) { Pad(b, n, t.cutoff); }},
      {"pluck", [](Bus& b, const Note& n, const Track&) { Pluck(b, n); }},
      {"lead", [](Bus& b, const Note& n, const Track&) { Lead(b, n); }},
      {"keys", [](Bus& b, const Note& n, const Track&) { Keys(b, n); }},
  }};
  return instruments;
}

// Reads a song file's fields; every error names the file and the field.
class SongReader {
 public:
  explicit SongReader(std::string file) : file_(std::move(file)) {}

  std::vector<Song> Songs(const Json& doc) {
    const Json& list = Field(doc, "songs", file_);
    if (!list.is_array()) Fail(file_ + ": songs", "must be a list");
    std::vector<Song> songs;
    for (std::size_t i = 0; i < list.size(); ++i) {
      Song song = Read(list[i], file_ + ": songs[" + std::to_string(i) + "]");
      for (const Song& other : songs)
        if (other.name == song.name)
          Fail(file_ + ": songs[" + std::to_string(i) + "]",
               "\"" + song.name + "\" is named twice");
      for (const EffectDef& e : Effects())
        if (e.name == song.name)
          Fail(file_ + ": songs[" + std::to_string(i) + "]",
               "\"" + song.name + "\" is an effect's name");
      songs.push_back(std::move(song));
    }
    return songs;
  }

 private:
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
    for (const InstrumentDef& d : Instruments())
      if (d.name == instrument) track.play = d.play;
    if (!track.play) Fail(where + ".instrument", "\"" + instrument + "\" is not an instrument");
    if (instrument == "hat") {
      track.decay = Integer(t, "decay", where, 1, 1000);
      track.lengthMs = Integer(t, "length", where, 1, 1000);
    }
    if (instrument == "pad") track.cutoff = Integer(t, "cutoff", where, 20, 20000);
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

  std::string file_;
};

// What a render plays: the songs, then the effects.
struct ClipDef {
  std::string name;
  bool loop = false;
  double seconds = 0.0;
  const Song* song = nullptr;      // a song's
  void (*render)(Bus&) = nullptr;  // an effect's
  double levelDb = 0.0;
  void Play(Bus& bus) const {
    if (song)
      PlaySong(bus, *song);
    else
      render(bus);
  }
};

struct Book {
  std::vector<Song> songs;
  std::vector<ClipDef> clips;
  std::vector<std::string> names;
};

std::unique_ptr<Book> MakeBook(std::vector<Song> songs) {
  auto book = std::make_unique<Book>();
  book->songs = std::move(songs);
  for (const Song& s : book->songs) book->clips.push_back({s.name, true, SongSeconds(s), &s});
  for (const EffectDef& e : Effects())
    book->clips.push_back({std::string(e.name), false, e.seconds, nullptr, e.render, e.levelDb});
  for (const ClipDef& c : book->clips) book->names.push_back(c.name);
  return book;
}

std::unique_ptr<Book>& Handed() {
  static std::unique_ptr<Book> book;
  return book;
}

// The songs handed over, else the asset folder's, read the first time they
// are needed; a bad file is reported once and the game plays without music.
const Book& TheBook() {
  if (const auto& handed = Handed()) return *handed;
  static const std::unique_ptr<Book> book = [] {
#ifdef GROOVE_ASSET_DIR
    try {
      return MakeBook(
          SongReader(Synth::kSongsFile).Songs(AssetLibrary().ReadJsonFile(Synth::kSongsFile)));
    } catch (const LoadError& e) {
      std::fprintf(stderr, "groove: %s (playing without music)\n", e.what());
    }
#endif
    return MakeBook({});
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
  Json doc;
  try {
    doc = Json::parse(json.begin(), json.end(), nullptr, true, true);
  } catch (const Json::exception& e) {
    throw LoadError(file + ": " + e.what());
  }
  Handed() = MakeBook(SongReader(file).Songs(doc));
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
