// groove-cli: loads a scene and plays it without a window, driven by a
// scenario script or a plain number of frames (see docs/runner.md).
#include <iostream>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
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

  groove::Runtime runtime;
  if (!options.Apply(runtime, std::cout, error)) {
    std::cerr << error << "\n";
    return ScriptRunner::kUnreadable;
  }

  ScriptRunner runner(runtime, std::cout, std::cerr);
  int code = runner.RunFrames(options.frames);
  if (code == ScriptRunner::kHeld && !options.script.empty()) code = runner.RunFile(options.script);
  std::cout << runner.Summary() << std::endl;
  return code;
}
