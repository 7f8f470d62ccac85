// groove-save-kill: kills the game with SIGKILL at random moments while it
// saves over and over, and checks after every kill that the saved game
// survived: "Data.gs" is there, is 354 bytes, decodes, and holds the last
// value the game finished saving or the one it was saving when it died. A
// killed save may leave its temporary file (a name of its own) beside it:
// the next game to take the folder removes such leftovers, as the tool does
// after every kill, so they never pile up.
//
// The game is the real one: the game scene is loaded once, then each round
// forks a copy of it that saves through PlayerDataManager.SaveData (the
// coin count standing for the progress) and reports each finished save on a
// pipe, until it is killed after a random delay.
//
//   groove-save-kill [--kills N] [--data-dir DIR] [--seed S] [--max-seconds T] [--direct]
//
// --direct saves the way the atomic writer exists to avoid (truncate the
// file, write it in place): the tool must then find damaged files, which
// shows that its checks can fail.
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "freefall/CollectCoin.h"
#include "hosts/common/RunnerOptions.h"
#include "run/MyGameManager.h"
#include "run/PlayerDataManager.h"
#include "run/SavedGame.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Args {
  int kills = 1000;
  std::string dataDir;
  uint64_t seed = 1;
  double maxSeconds = 600;
  bool direct = false;
};

bool ParseArgs(int argc, char** argv, Args& a) {
  for (int i = 1; i < argc; ++i) {
    std::string f = argv[i];
    if (f == "--direct") {
      a.direct = true;
      continue;
    }
    if (i + 1 >= argc) return false;
    std::string v = argv[++i];
    char* end = nullptr;
    if (f == "--kills")
      a.kills = static_cast<int>(std::strtol(v.c_str(), &end, 10));
    else if (f == "--seed")
      a.seed = std::strtoull(v.c_str(), &end, 10);
    else if (f == "--max-seconds")
      a.maxSeconds = std::strtod(v.c_str(), &end);
    else if (f == "--data-dir")
      a.dataDir = v, end = nullptr;
    else
      return false;
    if (end && *end) return false;
  }
  return a.kills > 0 && a.maxSeconds > 0 && !a.dataDir.empty();
}

// The child: saves k, k+1, ... for ever, writing each finished value to fd.
[[noreturn]] void SaveForEver(groove::PlayerDataManager& data, int start, int fd, bool direct,
                              const std::string& path) {
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive the checker
  for (int k = start;; ++k) {
    data.coinCollector->coins = k;
    if (direct) {
      groove::SavedGame g;
      g.coins = k;
      std::vector<uint8_t> bytes = g.ToBytes();
      int out = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      size_t half = bytes.size() / 2;
      if (out < 0 || ::write(out, bytes.data(), half) != static_cast<ssize_t>(half)) ::_exit(3);
      ::fsync(out);
      if (::write(out, bytes.data() + half, bytes.size() - half) < 0) ::_exit(3);
      ::close(out);
    } else {
      data.SaveData();
    }
    if (::write(fd, &k, sizeof k) != static_cast<ssize_t>(sizeof k)) ::_exit(3);
  }
}

// The finished saves the child reported; -1 when none.
int LastReported(int fd) {
  int last = -1, k = 0;
  while (::read(fd, &k, sizeof k) == static_cast<ssize_t>(sizeof k)) last = k;
  return last;
}

}  // namespace

int main(int argc, char** argv) {
  Args args;
  if (!ParseArgs(argc, argv, args)) {
    std::fprintf(stderr,
                 "usage: groove-save-kill --data-dir DIR [--kills N] [--seed S] "
                 "[--max-seconds T]\n");
    return 2;
  }
  std::error_code ec;
  fs::remove_all(args.dataDir, ec);
  fs::create_directories(args.dataDir, ec);

  groove::host::RunnerOptions options;
  options.scene = "1";
  options.dataDir = args.dataDir;
  groove::Runtime runtime;
  std::string error;
  std::ostringstream quiet;
  if (!options.Apply(runtime, quiet, error)) {
    std::fprintf(stderr, "groove-save-kill: %s\n", error.c_str());
    return 2;
  }
  auto* data = runtime.scene()->FindObjectOfType<groove::PlayerDataManager>();
  if (!data || !data->coinCollector) {
    std::fprintf(stderr, "groove-save-kill: the game scene has no PlayerDataManager with coins\n");
    return 2;
  }
  const fs::path file = fs::path(args.dataDir) / groove::PlayerDataManager::kFileName;
  // The game holds its folder: the saving copies share the lock it took.
  if (!runtime.files.Lock(&error)) {
    std::fprintf(stderr, "groove-save-kill: %s\n", error.c_str());
    return 2;
  }

  // A first save, so that a file is there to survive from the first kill on.
  data->coinCollector->coins = 0;
  data->SaveData();
  int saved = 0;  // the value the file holds

  // How long a save takes here, so the kills land across whole saves.
  auto t0 = Clock::now();
  for (int i = 1; i <= 20; ++i) {
    data->coinCollector->coins = i;
    data->SaveData();
  }
  saved = 20;
  double saveUs = std::chrono::duration<double, std::micro>(Clock::now() - t0).count() / 20;

  std::mt19937_64 rng(args.seed);
  std::uniform_real_distribution<double> delay(0, 6 * saveUs + 200);
  int newer = 0, older = 0, tempLeft = 0, totalSaves = 0, failures = 0;
  auto start = Clock::now();
  int kills = 0;
  for (; kills < args.kills; ++kills) {
    if (std::chrono::duration<double>(Clock::now() - start).count() > args.maxSeconds) break;
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
      std::perror("pipe");
      return 2;
    }
    int first = saved + 1;
    pid_t pid = ::fork();
    if (pid < 0) {
      std::perror("fork");
      return 2;
    }
    if (pid == 0) {
      ::close(pipeFds[0]);
      SaveForEver(*data, first, pipeFds[1], args.direct, file.string());
    }
    ::close(pipeFds[1]);
    ::usleep(static_cast<useconds_t>(delay(rng)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    int finished = LastReported(pipeFds[0]);
    ::close(pipeFds[0]);
    if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL) {
      std::fprintf(stderr, "kill %d: the saving game ended on its own (status %d)\n", kills,
                   status);
      return 1;
    }
    // What must be there: the last finished save, or the one after it if its
    // rename happened before the kill.
    int lastDone = finished >= 0 ? finished : saved;
    auto fail = [&](const std::string& why) {
      std::fprintf(stderr, "kill %d (last finished save %d): %s\n", kills, lastDone, why.c_str());
      ++failures;
    };
    for (const auto& entry : fs::directory_iterator(args.dataDir, ec)) {
      std::string name = entry.path().filename().string();
      if (groove::Files::IsTemporaryName(name)) {
        ++tempLeft;
      } else if (name != groove::PlayerDataManager::kFileName && name != groove::Files::kLockName) {
        fail("an extra file was left: " + name);
      }
    }
    std::vector<uint8_t> bytes;
    if (!runtime.files.Read(groove::PlayerDataManager::kFileName, bytes)) {
      fail(file.string() + " is gone");
    } else if (bytes.size() != groove::SavedGame::kByteCount) {
      fail(file.string() + " is " + std::to_string(bytes.size()) + " bytes, not 354");
    } else {
      auto decoded = groove::SavedGame::FromBytes(bytes);
      if (!decoded) {
        fail(file.string() + " does not decode: " + decoded.Error());
      } else if (decoded.Value().coins == lastDone) {
        ++older;
        saved = lastDone;
      } else if (decoded.Value().coins == lastDone + 1) {
        ++newer;
        saved = lastDone + 1;
      } else {
        fail(file.string() + " holds " + std::to_string(decoded.Value().coins));
        saved = decoded.Value().coins;
      }
    }
    runtime.files.RemoveLeftTemporaries();  // as the next start does
    totalSaves += finished >= 0 ? finished - first + 1 : 0;
    if (failures > 10) break;
  }
  double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  std::printf(
      "groove-save-kill: %d kills in %.1f s (a save takes %.0f us; %d saves finished); the file "
      "held the last finished save %d times and the save in progress %d times; a temporary "
      "file was left by %d kills (removed as the next start does); %d failed checks\n",
      kills, seconds, saveUs, totalSaves, older, newer, tempLeft, failures);
  if (kills < args.kills) {
    std::fprintf(stderr, "groove-save-kill: only %d of %d kills within %.0f s\n", kills, args.kills,
                 args.maxSeconds);
    return 1;
  }
  return failures == 0 ? 0 : 1;
}
