// The runner's command-line flags (--scene, --data-dir, --screen, --seed,
// --log, --assets, --script, --frames, --record, --replay, --digest, --bot) and the runtime set-up
// they ask for. Shared so that the desktop host's --offscreen mode reads them the same way.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/ScreenInsets.h"

namespace groove {
class Runtime;
}

namespace groove::host {

struct RunnerOptions {
  std::string scene;  // a build index or a scene file; empty: the build list's first scene
  std::string dataDir;
  std::string assets;
  int screenWidth = 1080;
  int screenHeight = 1920;
  // --safe-area TOP[,BOTTOM[,LEFT[,RIGHT]]]: a notch and bars to keep clear
  // of, in pixels of the screen (the desktop: of the window).
  ScreenInsets safeArea;
  std::optional<uint64_t> seed;
  bool log = false;
  std::string script;     // "-": standard input
  int frames = 0;         // frames to run before the script
  std::string record;     // --record FILE: the run's input, to replay it
  std::string replay;     // --replay FILE: plays a recording instead of a script
  int digest = 0;         // --digest N: the state digest every N frames
  bool bot = false;       // --bot: the autopilot plays
  double botSeconds = 0;  // --bot-seconds S: game time the autopilot plays (0: its default)
  int botRuns = 0;        // --bot-runs N: stop after N runs (0: only time ends it)
  double soakEvery = 0;   // --soak-every S: live objects and memory every S game seconds

  static std::string DefaultDataDir();  // $XDG_DATA_HOME or ~/.local/share, /freefall-groove
  static const char* Usage();

  // Reads the flags; flags it does not know go to rest when given, else
  // they are an error. Returns false with error set for bad flags.
  bool Parse(const std::vector<std::string>& args, std::string& error,
             std::vector<std::string>* rest = nullptr);

  // Asset root, data folder, screen, seed, log echo (to out, "log: "),
  // build list and the first scene. Returns false with error set when the
  // assets or the scene cannot be read.
  bool Apply(Runtime& runtime, std::ostream& out, std::string& error) const;
};

}  // namespace groove::host
