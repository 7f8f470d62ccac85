// Reading recordings back, line by line, with the line number of anything
// that is not part of the format.
#include "hosts/common/Recording.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <sstream>

#include "engine/core/ValueCodec.h"
#include "engine/platform/Files.h"
#include "hosts/common/ScriptRunner.h"

namespace groove::host {

namespace {

// Thrown by the helpers below and caught only in Parse, which adds the label and line number. The
// helpers therefore need not know where their text came from.
struct Bad {
  std::string message;
};

// Reads a whole number that fills all of s. Leading spaces, a plus sign, trailing characters and
// values too large for T are refused. For an unsigned T a minus sign is refused too, so a seed of
// "-1" is an error and does not wrap round.
template <class T>
T Whole(const std::string& s, const char* what, T min) {
  T v{};
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || v < min)
    throw Bad{std::string(what) + " must be a whole number of at least " + std::to_string(min) +
              ", not \"" + s + "\""};
  return v;
}

// Accepts a finite number that fills all of s; "1.5x", "nan" and an empty text are refused.
double Real(const std::string& s, const char* what) {
  std::istringstream in(s);
  // The classic locale keeps the decimal point a point, whatever locale the host has set.
  in.imbue(std::locale::classic());
  double v = 0;
  in >> v;
  // The stream is tested before peek, because peek on a stream that has already reached its end
  // sets the fail bit.
  if (!in || in.peek() != std::char_traits<char>::eof() || !std::isfinite(v))
    throw Bad{std::string(what) + " must be a number, not \"" + s + "\""};
  return v;
}

// A touch's coordinates are floats: a number a float cannot hold would be
// written back as "inf", which no reader takes.
float RealFloat(const std::string& s, const char* what) {
  const double v = Real(s, what);
  if (!detail::FitsFloat(v))
    throw Bad{std::string(what) + " is too large for a touch's coordinate: \"" + s + "\""};
  return static_cast<float>(v);
}

int ScreenSide(const std::string& s, const char* what) {
  const int v = Whole<int>(s, what, 1);
  if (v > Recording::kMaxScreenSide)
    throw Bad{std::string(what) + " must be at most " + std::to_string(Recording::kMaxScreenSide) +
              " pixels, not " + s};
  return v;
}

// Keeps empty pieces, so "1,,2" gives three and an empty text gives one. ParseFrame relies on
// this: a touch with a blank field still has six pieces, and the blank one is then refused as a
// number or phase.
std::vector<std::string> Split(const std::string& s, char by) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    size_t at = s.find(by, start);
    // At the last piece at is npos, and npos - start is still large enough for substr to take all
    // that is left.
    out.push_back(s.substr(start, at - start));
    if (at == std::string::npos) return out;
    start = at + 1;
  }
}

// Unlike Split, runs of white space count as one separator and no empty word comes out. A line of
// blanks gives an empty list.
std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> out;
  std::istringstream in(line);
  std::string w;
  while (in >> w) out.push_back(w);
  return out;
}

// The names must match exactly, case included, what TouchPhaseName writes in FrameText.
TouchPhase PhaseOf(const std::string& name) {
  static const std::pair<const char*, TouchPhase> phases[] = {
      {"began", TouchPhase::Began},
      {"moved", TouchPhase::Moved},
      {"stationary", TouchPhase::Stationary},
      {"ended", TouchPhase::Ended},
      {"canceled", TouchPhase::Canceled}};
  for (auto& [text, p] : phases)
    if (name == text) return p;
  throw Bad{"unknown touch phase \"" + name + "\" (began, moved, stationary, ended, canceled)"};
}

// Two digits make a byte: "0aff" gives 10 and 255. An empty text gives no bytes, which is how an
// empty file is recorded.
std::vector<uint8_t> FromHex(const std::string& hex) {
  if (hex.size() % 2) throw Bad{"the file's bytes must be pairs of hex digits"};
  std::vector<uint8_t> out(hex.size() / 2);
  for (size_t i = 0; i < out.size(); ++i) {
    unsigned v = 0;
    auto [end, ec] = std::from_chars(hex.data() + 2 * i, hex.data() + 2 * i + 2, v, 16);
    // The end is checked too, because "1g" would otherwise be read as 1 with the g dropped.
    if (ec != std::errc() || end != hex.data() + 2 * i + 2)
      throw Bad{"the file's bytes must be pairs of hex digits"};
    out[i] = static_cast<uint8_t>(v);
  }
  return out;
}

// Appends v in the fewest digits that read back exactly: 9 significant
// digits bring a float back, 17 a double.
void AppendShortest(std::string& out, double v, bool single) {
  char buf[40];
  const int n = std::snprintf(buf, sizeof buf, single ? "%.9g" : "%.17g", v);
  out.append(buf, static_cast<size_t>(n));
}

Recording::Entry ParseFrame(const std::vector<std::string>& words) {
  Recording::Entry e;
  for (size_t i = 1; i < words.size(); ++i) {
    const std::string& w = words[i];
    if (w == "back") {
      e.back = true;
    } else if (w.rfind("dt=", 0) == 0) {
      e.dt = Real(w.substr(3), "dt");
      if (e.dt < 0) throw Bad{"dt must not be negative"};
    } else if (w == "focus=lost" || w == "focus=gained") {
      e.focus = w == "focus=lost" ? Recording::Focus::Lost : Recording::Focus::Gained;
    } else if (w.rfind("touch=", 0) == 0) {
      std::vector<std::string> p = Split(w.substr(6), ',');
      if (p.size() != 6) throw Bad{"a touch is touch=ID,PHASE,X,Y,DX,DY, not \"" + w + "\""};
      Touch t;
      t.fingerId = Whole<int>(p[0], "a finger id", 0);
      t.phase = PhaseOf(p[1]);
      t.position = {RealFloat(p[2], "x"), RealFloat(p[3], "y")};
      t.deltaPosition = {RealFloat(p[4], "dx"), RealFloat(p[5], "dy")};
      e.touches.push_back(t);
    } else {
      throw Bad{"unknown word \"" + w + "\" in a frame (dt=, back, focus=, touch=)"};
    }
  }
  return e;
}

}  // namespace

std::string Recording::FrameText(const Entry& f) {
  std::string s;
  AppendFrameText(s, f);
  return s;
}

void Recording::AppendFrameText(std::string& s, const Entry& f) {
  if (f.dt != kDefaultDt) {
    s += " dt=";
    AppendShortest(s, f.dt, false);
  }
  if (f.back) s += " back";
  if (f.focus != Focus::Unchanged) s += f.focus == Focus::Lost ? " focus=lost" : " focus=gained";
  for (const Touch& t : f.touches) {
    char id[16];
    std::snprintf(id, sizeof id, "%d", t.fingerId);
    s.append(" touch=").append(id).append(",").append(TouchPhaseName(t.phase));
    for (float v : {t.position.x, t.position.y, t.deltaPosition.x, t.deltaPosition.y}) {
      s += ',';
      AppendShortest(s, v, true);
    }
  }
}

size_t Recording::FrameCount() const {
  size_t n = 0;
  for (const Entry& e : entries)
    if (e.kind == Entry::Kind::Frame) n += static_cast<size_t>(e.count);
  return n;
}

bool Recording::Parse(std::istream& in, const std::string& label, Recording& out,
                      std::string& error) {
  out = Recording{};
  std::string line;
  int number = 0;
  bool begun = false, sawMagic = false, sawSeed = false;
  size_t frames = 0;
  const auto addFrames = [&](size_t n) {
    if (n > kMaxFrames - frames)
      throw Bad{"more than " + std::to_string(kMaxFrames) + " frames (a day of play)"};
    frames += n;
  };
  try {
    while (std::getline(in, line)) {
      ++number;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.empty() || line[0] == '#') continue;
      if (out.complete) throw Bad{"nothing may follow \"end\""};
      std::vector<std::string> w = Words(line);
      if (w.empty()) continue;
      const std::string& verb = w[0];
      if (!sawMagic) {
        if (verb != kMagic || w.size() != 2)
          throw Bad{std::string("not a recording (the first line must be \"") + kMagic + " " +
                    std::to_string(kVersion) + "\")"};
        int version = Whole<int>(w[1], "the version", 1);
        if (version != kVersion)
          throw Bad{"recording version " + w[1] + " is not one this build reads (" +
                    std::to_string(kVersion) + ")"};
        sawMagic = true;
      } else if (verb == "screen") {
        if (w.size() != 3) throw Bad{"usage: screen WIDTH HEIGHT"};
        int width = ScreenSide(w[1], "the width"), height = ScreenSide(w[2], "the height");
        if (begun) {
          Entry e;
          e.kind = Entry::Kind::Screen;
          e.width = width;
          e.height = height;
          out.entries.push_back(e);
        } else {
          out.screenWidth = width;
          out.screenHeight = height;
        }
      } else if (!begun && verb == "seed") {
        if (w.size() != 2) throw Bad{"usage: seed N"};
        out.seed = Whole<uint64_t>(w[1], "the seed", 0);
        sawSeed = true;
      } else if (!begun && verb == "scene") {
        if (w.size() != 2) throw Bad{"usage: scene INDEX|FILE"};
        out.scene = w[1];
      } else if (!begun && verb == "file") {
        if (w.size() != 2 && w.size() != 3) throw Bad{"usage: file NAME HEXBYTES"};
        if (!Files::IsPlainName(w[1]) || w[1][0] == '.')
          throw Bad{"\"" + w[1] + "\" is not a plain file name of the data folder"};
        if (out.files.size() == kMaxFiles)
          throw Bad{"more than " + std::to_string(kMaxFiles) + " files in the data folder"};
        for (const auto& file : out.files)
          if (file.first == w[1]) throw Bad{"the file " + w[1] + " is given twice"};
        if (w.size() == 3 && w[2].size() > 2 * kMaxFileBytes)
          throw Bad{"the file " + w[1] + " has more than " + std::to_string(kMaxFileBytes) +
                    " bytes"};
        out.files.emplace_back(w[1], FromHex(w.size() == 3 ? w[2] : std::string()));
      } else if (!begun && verb == "begin") {
        if (!sawSeed) throw Bad{"no seed before \"begin\""};
        begun = true;
      } else if (begun && verb == "idle") {
        if (w.size() != 2) throw Bad{"usage: idle N"};
        Entry e;
        e.count = Whole<int>(w[1], "the number of idle frames", 1);
        addFrames(static_cast<size_t>(e.count));
        out.entries.push_back(e);
      } else if (begun && verb == "frame") {
        addFrames(1);
        out.entries.push_back(ParseFrame(w));
      } else if (begun && verb == "do") {
        static const char* const kVerbs[] = {"random", "call", "set", "load", "focus"};
        if (w.size() < 2 ||
            std::find(std::begin(kVerbs), std::end(kVerbs), w[1]) == std::end(kVerbs))
          throw Bad{"usage: do random|call|set|load|focus ..."};
        Entry e;
        e.kind = Entry::Kind::Command;
        e.command = line.substr(line.find(w[1], line.find("do") + 2));
        std::string why;
        if (!ScriptRunner::CheckLine(e.command, why)) throw Bad{"do " + w[1] + ": " + why};
        out.entries.push_back(std::move(e));
      } else if (begun && verb == "end") {
        out.complete = true;
      } else {
        throw Bad{"\"" + verb + "\" does not belong " +
                  (begun ? std::string("among the frames (idle, frame, do, screen, end)")
                         : std::string("in the header (seed, screen, scene, file, begin)"))};
      }
    }
    if (in.bad()) throw Bad{"cannot read it"};
    if (!sawMagic) throw Bad{"empty: not a recording"};
    if (!begun) throw Bad{"no \"begin\" line: the header never ended"};
  } catch (const Bad& b) {
    error = label + ":" + std::to_string(number) + ": " + b.message;
    return false;
  }
  return true;
}

bool Recording::Load(const std::string& path, Recording& out, std::string& error) {
  std::string text;
  if (!Files::ReadPath(path, "the recording " + path, text, &error, kMaxBytes)) return false;
  std::istringstream in(std::move(text));
  return Parse(in, path, out, error);
}

}  // namespace groove::host
