// groove-cli: loads a scene and plays it without a window, driven by a
// scenario script, a plain number of frames, a recording or the autopilot
// (see docs/runner.md and docs/recordings.md).
#include <cmath>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/platform/SyntheticCameras.h"
#include "hosts/common/AudioRecorder.h"
#include "hosts/common/Autopilot.h"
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
  std::vector<std::string> rest;
  std::string recordAudio;     // a WAV file of the run's sound, mixed offline
  std::string recordAudioRaw;  // the same mix before the limiter, as float
  bool parsed = options.Parse(args, error, &rest);
  for (size_t i = 0; parsed && i < rest.size(); ++i) {
    const bool audioFlag = rest[i] == "--record-audio" || rest[i] == "--record-audio-raw";
    if (audioFlag && i + 1 < rest.size()) {
      (rest[i] == "--record-audio" ? recordAudio : recordAudioRaw) = rest[i + 1];
      ++i;
    } else {
      error = audioFlag ? rest[i] + " needs a value" : "unknown flag \"" + rest[i] + "\"";
      parsed = false;
    }
  }
  if (parsed && !recordAudioRaw.empty() && recordAudio.empty()) {
    error = "--record-audio-raw goes with --record-audio";
    parsed = false;
  }
  if (!parsed) {
    std::cerr << error << "\n"
              << RunnerOptions::Usage()
              << "                  [--record-audio OUT.wav [--record-audio-raw RAW.wav]]\n";
    return ScriptRunner::kUnreadable;
  }
  groove::host::PlaySession session(std::cout, std::cerr);
  session.KeepForReport();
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
  // A problem report goes into the data folder (set by Apply), as on a desktop.
  session.OfferReports(cameras, [&](const std::string& text) {
    return session.SaveReportSaying(runtime.files.Root(), text);
  });
  if (!options.Apply(runtime, std::cout, error) || !session.Start(runtime, error)) {
    std::cerr << error << "\n";
    return ScriptRunner::kUnreadable;
  }

  ScriptRunner runner(runtime, std::cout, std::cerr);
  groove::host::AudioRecorder recorder;
  ScriptRunner::FrameDriver inner;
  if (!recordAudio.empty())
    inner = [&recorder](groove::Runtime& rt, double seconds) {
      rt.Frame(seconds);
      recorder.Frame(rt.audioList(), seconds);
    };
  ScriptRunner::FrameDriver driver = session.Wrap(inner);
  runner.SetFrameDriver(driver);
  session.Attach(runner);
  int code = ScriptRunner::kHeld;
  if (session.replaying()) {
    code = session.Replay(runtime, runner, driver);
  } else if (options.bot) {
    groove::host::Autopilot bot(runtime, std::cout, std::cerr);
    bool echo = options.log;
    runtime.log.SetSink([&bot, echo](std::string_view line) {
      if (echo) std::cout << "log: " << line << "\n";
      bot.OnLogLine(line);
    });
    code = runner.RunFrames(options.frames);
    if (code == ScriptRunner::kHeld)
      code = bot.Play(
          options.botSeconds > 0 ? options.botSeconds : groove::host::Autopilot::kDefaultSeconds,
          options.botRuns, driver, options.soakEvery);
  } else {
    code = runner.RunFrames(options.frames);
    if (code == ScriptRunner::kHeld && !options.script.empty())
      code = runner.RunFile(options.script);
    std::cout << runner.Summary() << std::endl;
  }
  session.Finish();
  if (!recordAudio.empty()) {
    if (!recorder.Write(recordAudio, error, recordAudioRaw)) {
      std::cerr << error << "\n";
      return code == ScriptRunner::kHeld ? ScriptRunner::kFailed : code;
    }
    auto db = [](float v) { return v > 0 ? 20.0 * std::log10(v) : -120.0; };
    std::printf(
        "audio: %.1f s, mix peak %.2f dBFS (%lld samples at full scale) before the "
        "limiter, %.2f dBFS after\n",
        recorder.seconds(), db(recorder.rawPeak()), recorder.rawClipped(), db(recorder.peak()));
    std::printf(
        "audio: music RMS %.2f dBFS (peak %.2f), effects RMS %.2f dBFS (peak %.2f); the limiter "
        "acts in %d of %d windows of %.0f s\n",
        db(recorder.musicRms()), db(recorder.musicPeak()), db(recorder.effectsRms()),
        db(recorder.effectsPeak()), recorder.limitedWindows(), recorder.windows(),
        groove::host::AudioRecorder::kWindowSeconds);
  }
  return code;
}
