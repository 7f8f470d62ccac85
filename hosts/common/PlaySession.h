// What both hosts add around their frames for recordings, replays and state
// digests (--record, --replay, --digest): Prepare turns a replay's header
// into the run's options (seed, screen, scene, a data folder holding the
// recorded files) and picks a seed for a recording; BeforeFrame writes the
// input the frame will read; AfterFrame prints the digest; Replay feeds a
// recording's frames back through the host's own frame driver.
#pragma once

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "hosts/common/InputRecorder.h"
#include "hosts/common/Recording.h"
#include "hosts/common/RunnerOptions.h"
#include "hosts/common/ScriptRunner.h"
#include "hosts/common/TempDataDir.h"

namespace groove {
class Runtime;
}

namespace groove::host {

class PlaySession {
 public:
  PlaySession(std::ostream& out, std::ostream& err) : out_(out), err_(err) {}
  // Removes a data folder it made for a replay: a host keeps the session
  // longer than its runtime, which may write there until its end.
  ~PlaySession();
  PlaySession(const PlaySession&) = delete;
  PlaySession& operator=(const PlaySession&) = delete;

  // Before RunnerOptions::Apply. False with error set for an unreadable
  // recording, a data folder a replay may not use, or one that cannot be read.
  bool Prepare(RunnerOptions& options, std::string& error);
  // After Apply: opens the recording. False with error set when it cannot.
  bool Start(Runtime& runtime, std::string& error);

  void BeforeFrame(Runtime& runtime, double dt,
                   Recording::Focus focus = Recording::Focus::Unchanged);
  void AfterFrame(Runtime& runtime);
  // A driver that does both around another driver (the headless runner's).
  ScriptRunner::FrameDriver Wrap(ScriptRunner::FrameDriver inner);
  // The runner's state-changing commands go into the recording too.
  void Attach(ScriptRunner& runner);

  bool replaying() const { return replay_ != nullptr; }
  const Recording* replay() const { return replay_.get(); }
  // Plays the recording's frames through driver (which must call
  // BeforeFrame/AfterFrame, as Wrap's does); commands run through runner.
  // Returns a ScriptRunner exit code.
  int Replay(Runtime& runtime, ScriptRunner& runner, const ScriptRunner::FrameDriver& driver);
  // The screen the replay is at (a host that sizes its window keeps this).
  void KeepReplayScreen(Runtime& runtime) const;

  void Finish();

 private:
  std::ostream& out_;
  std::ostream& err_;
  RunnerOptions options_;
  Recording header_;
  std::unique_ptr<Recording> replay_;
  InputRecorder recorder_;
  int replayWidth_ = 0, replayHeight_ = 0;
  std::optional<TempDataDir> madeDataDir_;  // the fresh folder made for a replay
};

}  // namespace groove::host
