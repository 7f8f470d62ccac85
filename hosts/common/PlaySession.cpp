// Recordings, replays and digests around a host's frames.
#include "hosts/common/PlaySession.h"

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <sstream>

#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/platform/Files.h"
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
  if (!options.record.empty()) {
    // Recording must not change the game: an unseeded run keeps the seed it
    // would have had, and the recording says which that is.
    if (!options.seed) options.seed = Random::kDefaultSeed;
    header_.seed = *options.seed;
    header_.scene = options.scene;
    std::string dir = options.dataDir.empty() ? RunnerOptions::DefaultDataDir() : options.dataDir;
    if (!SnapshotFolder(dir, header_, error)) return false;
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
  if (options_.record.empty()) return true;
  header_.screenWidth = runtime.input.screenWidth();
  header_.screenHeight = runtime.input.screenHeight();
  return recorder_.Open(options_.record, header_, error);
}

void PlaySession::BeforeFrame(Runtime& runtime, double dt, Recording::Focus focus) {
  recorder_.Frame(runtime.input, dt, focus);
}

void PlaySession::AfterFrame(Runtime& runtime) {
  if (options_.digest > 0 && runtime.time.frameCount % options_.digest == 0)
    out_ << StateDigest::Line(runtime) << "\n";
}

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
  runner.SetCommandHook([this](const std::string& text) { recorder_.Command(text); });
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
