// A recorded session: what a replay needs to play a run again exactly (the
// seed, the screen, the scene, the data folder's files as they were when it
// began) and every frame's input in order. The text form is described in
// docs/recordings.md; InputRecorder writes it, Parse reads it back.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/Touch.h"

namespace groove::host {

class Recording {
 public:
  static constexpr const char* kMagic = "freefall-groove-recording";
  static constexpr int kVersion = 1;
  static constexpr double kDefaultDt = 1.0 / 60.0;
  // Bounds on what a recording may ask for, so that a stranger's file can
  // neither take the memory nor hang a host: a screen no wider or taller
  // than the largest window the hosts open, a day of play at 60 frames a
  // second, and a file no longer than such a day of busy input.
  static constexpr int kMaxScreenSide = 8192;
  static constexpr size_t kMaxFrames = 24 * 60 * 60 * 60;
  static constexpr size_t kMaxBytes = 256u << 20;
  // The data folder it carries: a few saves, none larger than this.
  static constexpr size_t kMaxFiles = 64;
  static constexpr size_t kMaxFileBytes = 1u << 20;

  // Focus of the window the game ran in, when it changed before a frame.
  enum class Focus { Unchanged, Lost, Gained };

  struct Entry {
    enum class Kind { Frame, Command, Screen };
    Kind kind = Kind::Frame;
    // Frame: played count times alike (a run of idle frames is one entry).
    int count = 1;
    double dt = kDefaultDt;
    bool back = false;
    Focus focus = Focus::Unchanged;
    std::vector<Touch> touches;
    // Command: a runner command that changed state between frames (set,
    // call, random, load, focus), run again as it was written.
    std::string command;
    // Screen: the size from this frame on.
    int width = 0, height = 0;
  };

  uint64_t seed = 0;
  int screenWidth = 1080;
  int screenHeight = 1920;
  std::string scene;  // as given to --scene; empty: the build list's first
  std::vector<std::pair<std::string, std::vector<uint8_t>>> files;  // data folder at the start
  std::vector<Entry> entries;
  bool complete = false;  // the closing "end" line was there (a killed game leaves none)

  size_t FrameCount() const;

  // Reads the whole text; false with error "LABEL:LINE: ..." on the first
  // line that is not part of the format or past the bounds above. A "do"
  // line must hold a runner command that changes state (random, call, set,
  // load, focus) and that the runner can read.
  static bool Parse(std::istream& in, const std::string& label, Recording& out, std::string& error);
  static bool Load(const std::string& path, Recording& out, std::string& error);

  // One frame line's words after "frame" (shared with the writer so that the
  // two can never disagree); Append adds them to out, which allocates
  // nothing once out has room.
  static std::string FrameText(const Entry& frame);
  static void AppendFrameText(std::string& out, const Entry& frame);
};

}  // namespace groove::host
