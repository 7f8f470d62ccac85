// groove-cli: loads a scene and plays it without a window, driven by a
// scenario script, a plain number of frames, a recording or the autopilot
// (see docs/runner.md and docs/recordings.md).
#include <iostream>
#include <string>
#include <vector>

#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SyntheticCameras.h"
#include "hosts/common/PlaySession.h"
#include "hosts/common/RunnerOptions.h"
#include "hosts/common/ScriptRunner.h"

int main(int argc, char** argv) {
  using groove::host::RunnerOptions;
  using groove::host::ScriptRunner;

  std::vector<std::string> args(argv + 1, argv + argc);
  RunnerOptions options;
  std::string error;
  for (const std::string& a : args)
    if (a == "--help" || a == "-h") {
      std::cout << RunnerOptions::Usage();
      return 0;
    }
  if (!options.Parse(args, error)) {
    std::cerr << error << "\n" << RunnerOptions::Usage();
    return ScriptRunner::kUnreadable;
  }
  groove::host::PlaySession session(std::cout, std::cerr);
  if (!session.Prepare(options, error)) {
    std::cerr << error << "\n";
    return ScriptRunner::kUnreadable;
  }

  // A phone's pair of cameras, made up: the camera playground has a rear
  // picture to show without a device.
  groove::SyntheticCameras cameras;
  cameras.AddCamera("Synthetic front camera", true, 1280, 720);
  cameras.AddCamera("Synthetic rear camera", false);  // pictures of the requested size
  groove::Runtime runtime(&cameras);
  if (!options.Apply(runtime, std::cout, error) || !session.Start(runtime, error)) {
    std::cerr << error << "\n";
    return ScriptRunner::kUnreadable;
  }

  ScriptRunner runner(runtime, std::cout, std::cerr);
  ScriptRunner::FrameDriver driver = session.Wrap(nullptr);
  runner.SetFrameDriver(driver);
  session.Attach(runner);
  int code = ScriptRunner::kHeld;
  if (session.replaying()) {
    code = session.Replay(runtime, runner, driver);
  } else {
    code = runner.RunFrames(options.frames);
    if (code == ScriptRunner::kHeld && !options.script.empty())
      code = runner.RunFile(options.script);
    std::cout << runner.Summary() << std::endl;
  }
  session.Finish();
  return code;
}
