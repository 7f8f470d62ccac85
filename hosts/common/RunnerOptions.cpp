// Runner flags and runtime set-up.
#include "hosts/common/RunnerOptions.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <utility>

#include "engine/audio/Synth.h"
#include "engine/core/AssetLibrary.h"
#include "engine/core/LoadError.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "hosts/common/Recording.h"

namespace groove::host {

namespace {
// True only when the number fills all of s. out may have changed even when it returns false: "12x"
// stores 12 first. Text without a number, or one out of range, leaves out as it was.
template <class T>
bool Number(const std::string& s, T& out) {
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size();
}

// False for an empty text and for a sign, so "-1" is taken as a scene file's name and not as an
// index.
bool AllDigits(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}
}  // namespace

// A variable that is set but empty counts as unset. With neither variable, the folder is relative
// to the current directory.
std::string RunnerOptions::DefaultDataDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg) return std::string(xdg) + "/freefall-groove";
  const char* home = std::getenv("HOME");
  if (home && *home) return std::string(home) + "/.local/share/freefall-groove";
  return "freefall-groove-data";
}

const char* RunnerOptions::Usage() {
  return "usage: groove-cli [--scene INDEX|FILE] [--data-dir DIR] [--screen WxH] [--seed N]\n"
         "                  [--safe-area TOP[,BOTTOM[,LEFT[,RIGHT]]]]\n"
         "                  [--log] [--assets DIR] [--frames N] [--script FILE|-]\n"
         "                  [--record FILE] [--replay FILE] [--digest N]\n"
         "                  [--bot] [--bot-seconds S] [--bot-runs N] [--soak-every S]\n";
}

bool RunnerOptions::Parse(const std::vector<std::string>& args, std::string& error,
                          std::vector<std::string>* rest) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--scene") {
      if (!value(scene)) return false;
    } else if (a == "--data-dir") {
      if (!value(dataDir)) return false;
    } else if (a == "--assets") {
      if (!value(assets)) return false;
    } else if (a == "--script") {
      if (!value(script)) return false;
    } else if (a == "--record") {
      if (!value(record)) return false;
    } else if (a == "--replay") {
      if (!value(replay)) return false;
    } else if (a == "--bot") {
      bot = true;
    } else if (a == "--digest" || a == "--bot-runs") {
      int& target = a == "--digest" ? digest : botRuns;
      if (!value(v)) return false;
      if (!Number(v, target) || target <= 0) {
        error = a + " takes a whole number above 0, not \"" + v + "\"";
        return false;
      }
    } else if (a == "--bot-seconds" || a == "--soak-every") {
      double& target = a == "--bot-seconds" ? botSeconds : soakEvery;
      if (!value(v)) return false;
      char* end = nullptr;
      target = std::strtod(v.c_str(), &end);
      if (v.empty() || *end || !(target > 0) || target > 1e9) {
        error = a + " takes a number of seconds above 0, not \"" + v + "\"";
        return false;
      }
    } else if (a == "--log") {
      log = true;
    } else if (a == "--screen") {
      if (!value(v)) return false;
      auto x = v.find('x');
      if (x == std::string::npos || !Number(v.substr(0, x), screenWidth) ||
          !Number(v.substr(x + 1), screenHeight) || screenWidth <= 0 || screenHeight <= 0 ||
          screenWidth > Recording::kMaxScreenSide || screenHeight > Recording::kMaxScreenSide) {
        error = "--screen takes WIDTHxHEIGHT in pixels (at most " +
                std::to_string(Recording::kMaxScreenSide) + " a side), not \"" + v + "\"";
        return false;
      }
    } else if (a == "--safe-area") {
      if (!value(v)) return false;
      int parts[4] = {0, 0, 0, 0};
      size_t at = 0, n = 0;
      bool ok = true;
      while (ok && n < 4) {
        size_t comma = v.find(',', at);
        std::string part =
            v.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
        ok = Number(part, parts[n]) && parts[n] >= 0;
        ++n;
        if (comma == std::string::npos) break;
        at = comma + 1;
        ok = ok && n < 4;
      }
      if (!ok) {
        error = "--safe-area takes TOP[,BOTTOM[,LEFT[,RIGHT]]] in whole pixels, not \"" + v + "\"";
        return false;
      }
      safeArea = {static_cast<float>(parts[2]), static_cast<float>(parts[3]),
                  static_cast<float>(parts[0]), static_cast<float>(parts[1])};
    } else if (a == "--seed") {
      uint64_t s = 0;
      if (!value(v)) return false;
      if (!Number(v, s)) {
        error = "--seed takes a whole number, not \"" + v + "\"";
        return false;
      }
      seed = s;
    } else if (a == "--frames") {
      if (!value(v)) return false;
      if (!Number(v, frames) || frames < 0) {
        error = "--frames takes a whole number, not \"" + v + "\"";
        return false;
      }
    } else if (rest) {
      rest->push_back(a);
    } else {
      error = "unknown flag \"" + a + "\"";
      return false;
    }
  }
  if (!replay.empty() && (!script.empty() || bot || frames > 0)) {
    error = "--replay plays a recording alone (no --script, --frames or --bot)";
    return false;
  }
  if (!script.empty() && bot) {
    error = "--bot and --script both want to play: give one";
    return false;
  }
  return true;
}

bool RunnerOptions::Apply(Runtime& runtime, std::ostream& out, std::string& error) const {
  namespace fs = std::filesystem;
  std::string root = assets.empty() ? std::string(GROOVE_ASSET_DIR) : assets;
  std::error_code ec;
  if (!fs::is_directory(root, ec)) {
    error = "the asset folder " + root + " does not exist";
    return false;
  }
  runtime.assets().SetRoot(fs::absolute(root, ec).lexically_normal().string());
  // The synthesizer reads its effects and songs from the build's asset folder
  // unless it is handed them: a folder given with --assets that has them
  // gives its own (the web build's runner for node has no build folder to
  // read). The effects go first, as no song may take an effect's name.
  using Load = void (*)(std::string_view, const std::string&);
  const std::pair<const char*, Load> clips[] = {
      {audio::Synth::kEffectsFile, &audio::Synth::LoadEffects},
      {audio::Synth::kSongsFile, &audio::Synth::LoadSongs}};
  for (const auto& [file, load] : clips) {
    if (assets.empty() || !fs::exists(runtime.assets().Path(file), ec)) continue;
    try {
      load(runtime.assets().ReadJsonFile(file).dump(), file);
    } catch (const LoadError& e) {
      error = e.what();
      return false;
    }
  }
  runtime.files.SetRoot(dataDir.empty() ? DefaultDataDir() : dataDir);
  runtime.SetScreen(screenWidth, screenHeight);
  runtime.SetSafeArea(safeArea);
  if (seed) runtime.random.Seed(*seed);
  if (log) runtime.log.SetSink([&out](std::string_view line) { out << "log: " << line << "\n"; });

  bool byIndex = scene.empty() || AllDigits(scene);
  try {
    runtime.scenes.LoadBuildList(runtime.assets().Root());
  } catch (const LoadError& e) {
    if (byIndex) {
      error = e.what();
      return false;
    }
    // A scene given as a file runs without a build list.
  }
  try {
    if (byIndex) {
      int index = 0;
      if (!scene.empty() && !Number(scene, index)) {
        error = "no scene with build index " + scene;
        return false;
      }
      runtime.scenes.LoadNow(index);
    } else {
      // A file that exists from here is taken as it is; other paths are
      // under the asset root, like every path inside a scene.
      std::string path = scene;
      if (fs::is_regular_file(path, ec)) path = fs::absolute(path, ec).string();
      runtime.scenes.LoadFileNow(path);
    }
  } catch (const LoadError& e) {
    error = e.what();
    return false;
  }
  return true;
}

}  // namespace groove::host
