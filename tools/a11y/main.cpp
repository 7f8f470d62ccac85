// groove-a11y: accessibility checks on the game as it is drawn. Plays a
// scenario offscreen with the desktop host's painter, at a phone's size.
//
//   groove-a11y flashes  --script FILE [runner flags]
//       counts general and red flashes every frame (FlashMeter); fails (exit
//       1) when any second holds more than three. --dump DIR FIRST LAST
//       writes those frames as PNGs, to see what flashed.
//   groove-a11y contrast --script FILE --cue NAME=SPRITE[,SPRITE...] ... [--shots DIR]
//       at the end of the script draws the frame with and without each cue's
//       sprites and measures the cue against what lies behind it, in normal
//       vision and three simulated dichromacies (CueContrast); fails when one
//       is below 3:1. --shots writes the frame, and how each dichromat sees
//       it, as PNGs.
//
// Runner flags as groove-cli reads them; --screen defaults to 390x844 and the
// data folder to a fresh one, removed at the end.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "hosts/common/RunnerOptions.h"
#include "hosts/common/ScriptRunner.h"
#include "hosts/common/TempDataDir.h"
#include "hosts/desktop/DesktopHost.h"
#include "tools/a11y/CueContrast.h"
#include "tools/a11y/FlashMeter.h"

namespace {

namespace fs = std::filesystem;
using groove::host::ScriptRunner;
using namespace groove::a11y;

constexpr float kMinContrast = 3.f;
constexpr int kMinCuePixels = 20;  // fewer: the cue is not on the screen

struct Cue {
  std::string name;
  std::set<std::string> sprites;
};

int Usage() {
  std::fprintf(stderr,
               "usage: groove-a11y flashes  --script FILE [runner flags]\n"
               "       groove-a11y contrast --script FILE --cue NAME=SPRITE[,SPRITE...] ... "
               "[--shots DIR] [runner flags]\n");
  return ScriptRunner::kUnreadable;
}

bool ReadFrame(SDL_Renderer* renderer, CueImage& image) {
  if (SDL_GetRendererOutputSize(renderer, &image.width, &image.height) != 0) return false;
  image.pixels.resize(static_cast<size_t>(image.width) * static_cast<size_t>(image.height));
  return SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, image.pixels.data(),
                              image.width * 4) == 0;
}

bool SavePng(const CueImage& image, const std::string& path, Vision vision) {
  std::vector<uint32_t> out(image.pixels.size());
  for (size_t i = 0; i < out.size(); ++i)
    out[i] = FromLinear(Simulate(vision, ToLinear(image.pixels[i])));
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(out.data(), image.width, image.height, 32,
                                                      image.width * 4, SDL_PIXELFORMAT_ARGB8888);
  const bool ok = s && IMG_SavePNG(s, path.c_str()) == 0;
  if (s) SDL_FreeSurface(s);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string mode = argv[1];
  if (mode != "flashes" && mode != "contrast") return Usage();
  std::vector<std::string> args(argv + 2, argv + argc);
  groove::host::RunnerOptions run;
  run.screenWidth = 390;  // a phone's size, unless --screen says otherwise
  run.screenHeight = 844;
  std::vector<std::string> rest;
  std::string error;
  if (!run.Parse(args, error, &rest)) {
    std::fprintf(stderr, "groove-a11y: %s\n", error.c_str());
    return ScriptRunner::kUnreadable;
  }
  std::vector<Cue> cues;
  std::string shots;
  std::string dump;  // --dump DIR FIRST LAST: those frames as PNGs, to see what flashed
  long long dumpFrom = 0, dumpTo = -1;
  for (size_t i = 0; i < rest.size(); ++i) {
    const std::string& a = rest[i];
    if (mode == "contrast" && a == "--cue" && i + 1 < rest.size()) {
      const std::string cueArg = rest[++i];
      const size_t eq = cueArg.find('=');
      if (eq == std::string::npos || eq == 0 || eq + 1 == cueArg.size()) {
        std::fprintf(stderr, "groove-a11y: --cue wants NAME=SPRITE[,SPRITE...], not \"%s\"\n",
                     cueArg.c_str());
        return ScriptRunner::kUnreadable;
      }
      Cue cue{cueArg.substr(0, eq), {}};
      for (size_t at = eq + 1; at <= cueArg.size();) {
        const size_t comma = std::min(cueArg.find(',', at), cueArg.size());
        if (comma > at) cue.sprites.insert(cueArg.substr(at, comma - at));
        at = comma + 1;
      }
      cues.push_back(cue);
    } else if (mode == "contrast" && a == "--shots" && i + 1 < rest.size()) {
      shots = rest[++i];
    } else if (mode == "flashes" && a == "--dump" && i + 3 < rest.size()) {
      dump = rest[++i];
      dumpFrom = std::atoll(rest[++i].c_str());
      dumpTo = std::atoll(rest[++i].c_str());
    } else {
      std::fprintf(stderr, "groove-a11y: unknown flag \"%s\"\n", a.c_str());
      return Usage();
    }
  }
  if (run.script.empty() || (mode == "contrast" && cues.empty())) return Usage();

  groove::DesktopHost::Options options;
  options.offscreen = true;
  options.audio = false;
  options.windowWidth = run.screenWidth;
  options.windowHeight = run.screenHeight;
  std::optional<groove::host::TempDataDir> freshData;
  if (run.dataDir.empty()) {
    freshData.emplace("groove-a11y");
    if (!freshData->made()) {
      std::fprintf(stderr, "groove-a11y: cannot make a data folder in %s\n",
                   freshData->path().c_str());
      return ScriptRunner::kUnreadable;
    }
    run.dataDir = freshData->path();
  }

  groove::DesktopHost host;
  if (!host.Open(options)) {
    std::fprintf(stderr, "groove-a11y: %s\n", host.error().c_str());
    return ScriptRunner::kFailed;
  }
  run.screenWidth = host.box().width;
  run.screenHeight = host.box().height;
  if (!run.Apply(host.runtime(), std::cout, error)) {
    std::fprintf(stderr, "groove-a11y: %s\n", error.c_str());
    return ScriptRunner::kUnreadable;
  }

  CueImage frame;
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(host.renderer(), &width, &height);
  FlashMeter meter(width, height);
  const bool flashes = mode == "flashes";
  ScriptRunner runner(host.runtime(), std::cout, std::cerr);
  runner.SetFrameDriver([&](groove::Runtime& rt, double seconds) {
    host.PrepareScreen();
    rt.Frame(seconds);
    host.Draw();
    SDL_RenderFlush(host.renderer());
    if (!flashes || !ReadFrame(host.renderer(), frame)) return;
    if (!dump.empty() && meter.frames() >= dumpFrom && meter.frames() <= dumpTo)
      SavePng(frame, dump + "/frame_" + std::to_string(meter.frames()) + ".png", Vision::Normal);
    meter.AddFrame(frame.pixels.data(), frame.width);
  });
  int code = runner.RunFrames(run.frames);
  if (code == ScriptRunner::kHeld) code = runner.RunFile(run.script);
  std::cout << runner.Summary() << std::endl;
  if (code != ScriptRunner::kHeld) return code;

  if (flashes) {
    auto line = [&](const char* kind, const FlashWorst& w) {
      std::printf("%s flashes: %.1f in the worst second", kind, static_cast<double>(w.perSecond));
      if (w.frame >= 0)
        std::printf(" (ending at frame %lld, %.2f s, field at %d,%d)",
                    static_cast<long long>(w.frame), static_cast<double>(w.frame) / 60.0, w.fieldX,
                    w.fieldY);
      std::printf("\n");
    };
    std::printf("%s: %lld frames at %dx%d\n", run.script.c_str(),
                static_cast<long long>(meter.frames()), width, height);
    line("general", meter.general());
    line("red", meter.red());
    if (!meter.Passes()) {
      std::fprintf(stderr, "groove-a11y: more than 3 flashes in one second\n");
      return ScriptRunner::kFailed;
    }
    return ScriptRunner::kHeld;
  }

  // Contrast: the same frame with and without each cue.
  const groove::DrawList& list = host.runtime().drawList();
  CueImage with, without;
  host.painter().Paint(list, host.box());
  if (!ReadFrame(host.renderer(), with)) {
    std::fprintf(stderr, "groove-a11y: cannot read the frame: %s\n", SDL_GetError());
    return ScriptRunner::kFailed;
  }
  if (!shots.empty()) {
    std::error_code ec;
    fs::create_directories(shots, ec);
    const std::string stem = (fs::path(shots) / fs::path(run.script).stem()).string();
    for (Vision v : kVisions)
      if (!SavePng(with,
                   stem + (v == Vision::Normal ? "" : std::string("-") + VisionName(v)) + ".png",
                   v))
        std::fprintf(stderr, "groove-a11y: cannot write a shot under %s\n", shots.c_str());
  }
  const int radius = std::max(2, width / 130);  // 3 pixels on a 390-wide screen
  bool ok = true;
  for (const Cue& cue : cues) {
    groove::DrawList bare = list;
    std::erase_if(bare.items, [&](const groove::DrawItem& item) {
      return item.sprite && cue.sprites.count(*item.sprite);
    });
    host.painter().Paint(bare, host.box());
    if (!ReadFrame(host.renderer(), without)) {
      std::fprintf(stderr, "groove-a11y: cannot read the frame: %s\n", SDL_GetError());
      return ScriptRunner::kFailed;
    }
    std::printf("%-16s", cue.name.c_str());
    for (Vision v : kVisions) {
      const CueContrastResult r = MeasureCue(with, without, v, radius);
      if (r.changedPixels < kMinCuePixels) {
        std::printf("\n");
        std::fprintf(stderr, "groove-a11y: cue %s is not on the screen (%d pixels)\n",
                     cue.name.c_str(), r.changedPixels);
        return ScriptRunner::kFailed;
      }
      const bool enough = r.cuePixels >= kMinCuePixels && r.contrast >= kMinContrast;
      ok = ok && enough;
      std::printf("  %s %.2f:1%s", VisionName(v), static_cast<double>(r.contrast),
                  enough ? "" : " (below 3:1)");
    }
    std::printf("\n");
  }
  if (!ok) {
    std::fprintf(stderr, "groove-a11y: a cue is below 3:1 against what lies behind it\n");
    return ScriptRunner::kFailed;
  }
  return ScriptRunner::kHeld;
}
