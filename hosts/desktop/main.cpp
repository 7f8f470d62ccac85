// groove: the game in a desktop window, or offscreen to a screenshot for
// scripted checks on machines without a display. The runner's flags mean
// here what they mean to groove-cli, except that --screen is the window's size.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "hosts/common/Autopilot.h"
#include "hosts/common/PlaySession.h"
#include "hosts/common/RunnerOptions.h"
#include "hosts/common/ScriptRunner.h"
#include "hosts/desktop/DesktopHost.h"
#include "hosts/desktop/FocusWatch.h"

namespace {

using groove::host::ScriptRunner;

// Plays the game live in a window, or in fixed frames for a script, a frame count, a replay or the
// autopilot. The shared flags are parsed first and the leftovers are read as this host's own. The
// session is prepared before the window opens, because a replay decides the window's size; the
// options are applied and the session started once the host has a runtime. A live run then hands
// control to the host with two hooks, while the scripted kinds share one frame driver and end with
// a summary, an optional screenshot and an exit code.
void Usage(std::FILE* to) {
  std::fprintf(to,
               "usage: groove [--scene INDEX|FILE] [--screen WxH] [--seed N] [--log]\n"
               "              [--data-dir DIR] [--assets DIR] [--no-audio] [--software]\n"
               "              [--offscreen] [--script FILE|-] [--frames N] [--screenshot OUT.png]\n"
               "              [--synthetic-camera]\n"
               "  --screen WxH        window size in logical pixels (default 450x800)\n"
               "  --safe-area T[,B,L,R]  simulate a notch and bars: insets of the window's edges\n"
               "  --offscreen         no window: SDL's offscreen driver, software renderer\n"
               "  --script, --frames  run a scenario (or N frames first) in fixed 1/60 s frames\n"
               "  --screenshot OUT    write what the window shows once the run is over\n"
               "  --record FILE       write every frame's input, to replay the run later\n"
               "  --replay FILE       play a recording again (its seed, screen and saves)\n"
               "  --digest N          print the state digest every N frames\n"
               "  --bot               the autopilot plays (--bot-seconds S, --bot-runs N)\n");
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  groove::DesktopHost::Options options;
  groove::host::RunnerOptions run;
  // The window's size unless --screen names another.
  run.screenWidth = options.windowWidth;
  run.screenHeight = options.windowHeight;
  std::vector<std::string> rest;
  std::string error;
  if (!run.Parse(args, error, &rest)) {
    std::fprintf(stderr, "groove: %s\n", error.c_str());
    return ScriptRunner::kUnreadable;
  }
  std::string screenshot;
  for (size_t i = 0; i < rest.size(); ++i) {
    const std::string& a = rest[i];
    if (a == "--offscreen")
      options.offscreen = true;
    else if (a == "--software")
      options.software = true;
    else if (a == "--no-audio")
      options.audio = false;
    else if (a == "--synthetic-camera")
      options.syntheticCamera = true;
    else if (a == "--screenshot" && i + 1 < rest.size())
      screenshot = rest[++i];
    else if (a == "--help" || a == "-h") {
      Usage(stdout);
      return 0;
    } else {
      std::fprintf(stderr, "groove: unknown flag \"%s\"\n", a.c_str());
      Usage(stderr);
      return ScriptRunner::kUnreadable;
    }
  }
  options.windowWidth = run.screenWidth;
  options.windowHeight = run.screenHeight;
  options.safeArea = run.safeArea;

  groove::host::PlaySession session(std::cout, std::cerr);
  session.KeepForReport();
  if (run.dataDir.empty() && run.replay.empty())
    run.dataDir = groove::DesktopHost::DefaultDataDir();
  if (!session.Prepare(run, error)) {
    std::fprintf(stderr, "groove: %s\n", error.c_str());
    return ScriptRunner::kUnreadable;
  }
  if (session.replaying()) {  // the window at the recorded screen, so the game sees the same
    options.windowWidth = run.screenWidth;
    options.windowHeight = run.screenHeight;
  }

  groove::DesktopHost host;
  groove::FocusWatch focus;
  if (!host.Open(options)) {
    std::fprintf(stderr, "groove: %s\n", host.error().c_str());
    return ScriptRunner::kFailed;
  }
  // The runtime's screen is the letterboxed game rectangle, not the window.
  run.screenWidth = host.box().width;
  run.screenHeight = host.box().height;
  if (session.replaying()) {
    run.screenWidth = session.replay()->screenWidth;
    run.screenHeight = session.replay()->screenHeight;
  }
  // A problem report goes into the data folder; the settings panel says where.
  session.OfferReports(host.runtime().platform(), [&](const std::string& text) {
    return session.SaveReportSaying(run.dataDir, text);
  });
  // One game a data folder: a second one plays, but saves (or sets aside)
  // nothing there. Taken before the first scene reads the folder.
  host.runtime().files.SetRoot(run.dataDir.empty() ? run.DefaultDataDir() : run.dataDir);
  if (!host.runtime().files.Lock(&error)) std::fprintf(stderr, "groove: %s\n", error.c_str());
  if (!run.Apply(host.runtime(), std::cout, error) || !session.Start(host.runtime(), error)) {
    std::fprintf(stderr, "groove: %s\n", error.c_str());
    return ScriptRunner::kUnreadable;
  }

  bool scripted =
      !run.script.empty() || run.frames > 0 || options.offscreen || session.replaying() || run.bot;
  if (!scripted) {
    host.beforeFrame = [&](groove::Runtime& rt, double dt) {
      session.BeforeFrame(rt, dt, focus.Take());
    };
    host.afterFrame = [&](groove::Runtime& rt) { session.AfterFrame(rt); };
    host.Run();
    // The window closed (or the desktop asked the game to end): the game
    // hears it as the focus going for good, and keeps the player's progress.
    host.runtime().SetFocused(false);
    session.Finish();
    return 0;
  }

  // Scripted: the runner's fixed frames and input; a real window still shows them.
  ScriptRunner runner(host.runtime(), std::cout, std::cerr);
  ScriptRunner::FrameDriver driver = [&](groove::Runtime& rt, double seconds) {
    if (!options.offscreen) host.PumpEvents();
    host.PrepareScreen();
    session.KeepReplayScreen(rt);
    session.BeforeFrame(rt, seconds, focus.Take());
    rt.Frame(seconds);
    session.AfterFrame(rt);
    host.Draw();
    if (!options.offscreen)
      host.Present();
    else
      SDL_RenderFlush(host.renderer());  // SDL queues draws until a present: they pile up
  };
  runner.SetFrameDriver(driver);
  session.Attach(runner);
  int code = ScriptRunner::kHeld;
  if (session.replaying()) code = session.Replay(host.runtime(), runner, driver);
  if (run.frames > 0) code = runner.RunFrames(run.frames);
  if (code == ScriptRunner::kHeld && !run.script.empty()) code = runner.RunFile(run.script);
  if (code == ScriptRunner::kHeld && run.bot) {
    // The autopilot plays in the window (paced by the display when there is one).
    groove::host::Autopilot bot(host.runtime(), std::cout, std::cerr);
    bool echo = run.log;
    host.runtime().log.SetSink([&bot, echo](std::string_view line) {
      if (echo) std::cout << "log: " << line << "\n";
      bot.OnLogLine(line);
    });
    code = bot.Play(run.botSeconds > 0 ? run.botSeconds : groove::host::Autopilot::kDefaultSeconds,
                    run.botRuns, driver, run.soakEvery);
  }
  // Something to look at even when nothing was asked to run.
  if (code == ScriptRunner::kHeld && runner.framesRun() == 0 && !session.replaying() && !run.bot)
    code = runner.RunFrames(1);
  session.Finish();
  std::cout << runner.Summary() << std::endl;
  if (!screenshot.empty()) {
    if (!host.SaveScreenshot(screenshot)) {
      std::fprintf(stderr, "groove: %s\n", host.error().c_str());
      return code == ScriptRunner::kHeld ? ScriptRunner::kFailed : code;
    }
    std::printf("screenshot: %s\n", screenshot.c_str());
  }
  return code;
}
