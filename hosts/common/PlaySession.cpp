// Recordings, replays and digests around a host's frames.
#include "hosts/common/PlaySession.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <ostream>
#include <sstream>

#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/platform/Files.h"
#include "engine/platform/Platform.h"
#include "freefall/DevTools.h"
#include "hosts/common/StateDigest.h"

namespace groove::host {

namespace fs = std::filesystem;

namespace {

bool SnapshotFolder(const std::string& dir, Recording& into, std::string& error) {
  std::error_code ec;
  if (!fs::exists(dir, ec)) return true;  // a first start: nothing saved yet
  std::vector<fs::path> names;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    std::string name = entry.path().filename().string();
    // Dot files are the atomic writer's temporaries: never part of the state.
    if (!entry.is_regular_file() || name.empty() || name[0] == '.' || !Files::IsPlainName(name))
      continue;
    // Saves are small; anything larger is not ours and stays out of a recording.
    if (entry.file_size(ec) > Recording::kMaxFileBytes) continue;
    names.push_back(entry.path());
  }
  if (ec) {
    error = "cannot list the data folder " + dir + ": " + ec.message();
    return false;
  }
  std::sort(names.begin(), names.end());
  if (names.size() > Recording::kMaxFiles) names.resize(Recording::kMaxFiles);
  for (const fs::path& p : names) {
    std::vector<uint8_t> bytes;
    std::string why;
    if (!Files::ReadPath(p.string(), p.string(), bytes, &why, Recording::kMaxFileBytes)) {
      error = "cannot read " + why + " for the recording";
      return false;
    }
    into.files.emplace_back(p.filename().string(), std::move(bytes));
  }
  return true;
}

}  // namespace

bool PlaySession::Prepare(RunnerOptions& options, std::string& error) {
  if (!options.replay.empty()) {
    auto rec = std::make_unique<Recording>();
    if (!Recording::Load(options.replay, *rec, error)) return false;
    if (!rec->complete)
      err_ << "replay: " << options.replay
           << " has no \"end\" line (the game stopped while recording): playing what is there\n";
    options.seed = rec->seed;
    options.screenWidth = rec->screenWidth;
    options.screenHeight = rec->screenHeight;
    if (!rec->scene.empty()) options.scene = rec->scene;
    // The recorded files must be the whole folder, and a player's own saves
    // must never be overwritten by someone else's: a fresh folder, or an
    // empty one that was asked for.
    std::error_code ec;
    if (options.dataDir.empty()) {
      madeDataDir_.emplace("freefall-groove-replay");
      if (!madeDataDir_->made()) {
        error = "cannot make a data folder for the replay in " + madeDataDir_->path();
        madeDataDir_.reset();
        return false;
      }
      options.dataDir = madeDataDir_->path();
      err_ << "replay: data folder " << options.dataDir << " (removed at the end)\n";
    } else if (fs::exists(options.dataDir, ec) && !fs::is_empty(options.dataDir, ec)) {
      error = "the replay's data folder " + options.dataDir +
              " is not empty; give an empty or new one (or none, for a fresh one)";
      return false;
    }
    Files files;
    files.SetRoot(options.dataDir);
    for (const auto& [name, bytes] : rec->files)
      if (!files.WriteAtomic(name, bytes, &error)) return false;
    replayWidth_ = rec->screenWidth;
    replayHeight_ = rec->screenHeight;
    replay_ = std::move(rec);
  }
  if (replay_) keep_ = false;
  if (!options.record.empty() || keep_) {
    // Recording must not change the game: an unseeded run keeps the seed it
    // would have had, and the recording says which that is.
    if (!options.seed) options.seed = Random::kDefaultSeed;
    header_.seed = *options.seed;
    header_.scene = options.scene;
    std::string dir = options.dataDir.empty() ? RunnerOptions::DefaultDataDir() : options.dataDir;
    std::string why;
    if (!SnapshotFolder(dir, header_, why)) {
      // A recording asked for cannot be made; a report is not worth a game.
      if (!options.record.empty()) {
        error = why;
        return false;
      }
      err_ << "report: this session keeps no recording: " << why << "\n";
      keep_ = false;
    }
  }
  // A recording plays the same in every build: the tuning panel, live in
  // debug builds only, is off in a session that records or replays, as in
  // a release build, so that neither the panel's own objects nor a touch
  // landing on it tell the builds apart.
  if (!options.record.empty() || !options.replay.empty()) DevTools::offForRecordings = true;
  options_ = options;
  return true;
}

bool PlaySession::Start(Runtime& runtime, std::string& error) {
  header_.screenWidth = runtime.input.screenWidth();
  header_.screenHeight = runtime.input.screenHeight();
  if (keep_) kept_.Keep(header_, kReportCapBytes);
  return options_.record.empty() || recorder_.Open(options_.record, header_, error);
}

void PlaySession::BeforeFrame(Runtime& runtime, double dt, Recording::Focus focus) {
  recorder_.Frame(runtime.input, dt, focus);
  kept_.Frame(runtime.input, dt, focus);
}

void PlaySession::AfterFrame(Runtime& runtime) {
  if (options_.digest > 0 && runtime.time.frameCount % options_.digest == 0)
    out_ << StateDigest::Line(runtime) << "\n";
  if (answerTo_.empty()) return;
  const std::string target = std::move(answerTo_);
  answerTo_.clear();
  std::string shown = keeper_(kept_.Text());
  std::replace(shown.begin(), shown.end(), '"', '\'');  // a runner word keeps no quotes
  // The answer is a state change between frames like any runner command's,
  // run and recorded as one.
  ScriptRunner runner(runtime, out_, err_);
  Attach(runner);
  std::istringstream line("call " + Json(target).dump() + " ShowReport " + Json(shown).dump());
  runner.Run(line, "the report's answer");
}

void PlaySession::OfferReports(Platform& platform, ReportKeeper keeper) {
  keeper_ = std::move(keeper);
  platform.report = [this](const std::string& answerTo) {
    if (keep_ && keeper_) answerTo_ = answerTo;
  };
}

// The returned driver captures this, so the session must outlive it. An empty inner means the
// runtime's own Frame is called.
ScriptRunner::FrameDriver PlaySession::Wrap(ScriptRunner::FrameDriver inner) {
  return [this, inner = std::move(inner)](Runtime& rt, double dt) {
    BeforeFrame(rt, dt);
    if (inner)
      inner(rt, dt);
    else
      rt.Frame(dt);
    AfterFrame(rt);
  };
}

void PlaySession::Attach(ScriptRunner& runner) {
  runner.SetCommandHook([this](const std::string& text) { Command(text); });
}

void PlaySession::Command(const std::string& text) {
  // A line the reader would refuse would make the whole recording unreadable.
  std::string why;
  if (!ScriptRunner::CheckLine(text, why)) {
    err_ << "recording: left out \"" << text << "\": " << why << "\n";
    return;
  }
  recorder_.Command(text);
  kept_.Command(text);
}

std::string PlaySession::ReportName() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char name[48];
  std::strftime(name, sizeof name, "report-%Y%m%d-%H%M%S.rec", &local);
  return name;
}

bool PlaySession::SaveReport(const std::string& dataDir, const std::string& text, std::string& path,
                             std::string& error) {
  // A folder of their own: the data folder's plain files are the saves a
  // recording carries, and a report is none of them.
  Files reports;
  reports.SetRoot(dataDir + "/" + kReportFolder);
  // Never over an earlier report: a second one in the same second gets a number.
  const std::string stamp = ReportName();
  std::string name = stamp;
  std::error_code ec;
  for (int n = 2; fs::exists(reports.Root() + "/" + name, ec); ++n)
    name = stamp.substr(0, stamp.size() - 4) + "-" + std::to_string(n) + ".rec";
  if (!reports.WriteAtomic(name, std::vector<uint8_t>(text.begin(), text.end()), &error))
    return false;
  path = reports.Root() + "/" + name;
  return true;
}

std::string PlaySession::SaveReportSaying(const std::string& dataDir,
                                          const std::string& text) const {
  std::string path, error;
  if (!SaveReport(dataDir, text, path, error)) {
    err_ << "report: " << error << "\n";
    return "Cannot save the report: " + error;
  }
  err_ << "report: saved " << path << "\n";
  // Three short lines, which the panel's narrowest width still holds: the
  // name, and the data folder with the home folder as ~.
  std::string dir = dataDir;
  const char* home = std::getenv("HOME");
  const std::string prefix = home && *home ? std::string(home) + "/" : std::string();
  if (!prefix.empty() && dir.rfind(prefix, 0) == 0) dir = "~/" + dir.substr(prefix.size());
  return "Report saved as\n" + std::string(kReportFolder) + "/" +
         fs::path(path).filename().string() + "\nin " + dir;
}

void PlaySession::KeepReplayScreen(Runtime& runtime) const {
  if (replay_) runtime.SetScreen(replayWidth_, replayHeight_);
}

int PlaySession::Replay(Runtime& runtime, ScriptRunner& runner,
                        const ScriptRunner::FrameDriver& driver) {
  if (!replay_) return ScriptRunner::kHeld;
  runtime.SetScreen(replayWidth_, replayHeight_);
  size_t frames = 0;
  for (const Recording::Entry& e : replay_->entries) {
    switch (e.kind) {
      case Recording::Entry::Kind::Screen:
        replayWidth_ = e.width;
        replayHeight_ = e.height;
        runtime.SetScreen(e.width, e.height);
        break;
      case Recording::Entry::Kind::Command: {
        std::istringstream line(e.command);
        int code = runner.Run(line, "the recording's command \"" + e.command + "\"");
        if (code != ScriptRunner::kHeld) return code;
        break;
      }
      case Recording::Entry::Kind::Frame:
        // The window's focus changed before the frame, as the host heard it.
        if (e.focus != Recording::Focus::Unchanged)
          runtime.SetFocused(e.focus == Recording::Focus::Gained);
        for (int i = 0; i < e.count; ++i) {
          runtime.input.SetFrame(e.touches, e.back);
          driver(runtime, e.dt);
          runtime.input.Clear();
          ++frames;
        }
        break;
    }
  }
  out_ << "replayed " << frames << " frames\n";
  return ScriptRunner::kHeld;
}

void PlaySession::Finish() {
  recorder_.Close();
}

PlaySession::~PlaySession() {
  if (!madeDataDir_) return;
  if (const std::error_code ec = madeDataDir_->Remove())
    err_ << "replay: cannot remove the data folder " << madeDataDir_->path() << ": " << ec.message()
         << "\n";
}

}  // namespace groove::host
