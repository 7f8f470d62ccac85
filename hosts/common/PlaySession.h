// What both hosts add around their frames for recordings, replays and state
// digests (--record, --replay, --digest): Prepare turns a replay's header
// into the run's options (seed, screen, scene, a data folder holding the
// recorded files) and picks a seed for a recording; BeforeFrame writes the
// input the frame will read; AfterFrame prints the digest; Replay feeds a
// recording's frames back through the host's own frame driver. A session
// may also keep its own recording in memory for the player's problem
// report (KeepForReport), which a host saves or hands on when asked.
#pragma once

#include <functional>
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
class Platform;
class Runtime;
}  // namespace groove

namespace groove::host {

class PlaySession {
 public:
  PlaySession(std::ostream& out, std::ostream& err) : out_(out), err_(err) {}
  // Removes a data folder it made for a replay: a host keeps the session
  // longer than its runtime, which may write there until its end.
  ~PlaySession();
  PlaySession(const PlaySession&) = delete;
  PlaySession& operator=(const PlaySession&) = delete;

  // Recordings kept for a problem report hold at most this much text: about
  // an hour of busy play on the page (a minute is about 150 KB there, where
  // every frame has a length of its own), longer in fixed frames.
  static constexpr size_t kReportCapBytes = 8u << 20;
  // The folder of the data folder reports are saved in.
  static constexpr const char* kReportFolder = "reports";

  // Before Prepare: the session keeps its recording in memory, from its
  // start up to kReportCapBytes, unless it replays one.
  void KeepForReport() { keep_ = true; }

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
  // A state-changing runner command the host did between frames (the page's
  // test hook setting a field, a hidden tab's focus), recorded as the
  // runner's own would be.
  void Command(const std::string& text);

  // A fresh name for a report: report-YYYYMMDD-HHMMSS.rec at the local time.
  static std::string ReportName();
  // Saves a report's text into dataDir's reports folder under a name no
  // earlier report has, atomically; path is where. False with error set
  // when it cannot.
  static bool SaveReport(const std::string& dataDir, const std::string& text, std::string& path,
                         std::string& error);
  // The same, and what the player is told: where (the home folder as ~), or
  // why not (also on the error stream).
  std::string SaveReportSaying(const std::string& dataDir, const std::string& text) const;

  // A host's way of keeping a report (saving it, handing it to the page):
  // given the recording's text, it returns what the player is shown.
  using ReportKeeper = std::function<std::string(const std::string& text)>;
  // When the game asks the platform for a report, the session keeps one
  // with keeper after the frame (in AfterFrame) and answers the game as a
  // recorded runner command, so that a replay shows the same answer.
  void OfferReports(Platform& platform, ReportKeeper keeper);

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
  InputRecorder kept_;  // the report's, in memory
  bool keep_ = false;
  ReportKeeper keeper_;
  std::string answerTo_;  // the game asked for a report in this frame: who hears the answer
  int replayWidth_ = 0, replayHeight_ = 0;
  std::optional<TempDataDir> madeDataDir_;  // the fresh folder made for a replay
};

}  // namespace groove::host
