// The progress file as the game scene saves and loads it: what reaches the
// disk, what a load sets, and that a damaged, unreadable or oversized file
// costs nothing but itself and is never saved over.
#include "run/PlayerDataManager.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __linux__
#include <linux/fs.h>
#endif

#include <algorithm>
#include <bit>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "run/RunRig.h"

namespace groove {
namespace {

using Bytes = std::vector<std::uint8_t>;

SavedGame Distinctive() {
  SavedGame g;
  g.coins = -123456789;
  g.tutorialCompleted = true;
  g.ads = true;
  g.announcements = true;
  g.aquiredDanceMove0 = true;
  g.aquiredDanceMove1 = false;
  g.aquiredDanceMove2 = true;
  g.aquiredDanceMove3 = false;
  g.animation1Viewed = true;
  g.animation2Viewed = false;
  g.animation3Viewed = false;
  g.animation4Viewed = true;
  g.bestScore = std::bit_cast<float>(0x4145C28Fu);  // 12.36, not exact in decimal
  return g;
}

class PlayerDataManagerTest : public ::testing::Test {
 protected:
  // Live state a load must either replace entirely or leave alone.
  void SetLiveState() {
    rig.coins->coins = 7;
    rig.gm->tutorialCompleted = false;
    rig.gm->hideAds = false;
    rig.gm->bestScore = 3.5f;
    rig.gm->announcement = false;
    rig.danceMoves->danceMovesAquired = {true, false, false, false};
    rig.gm->storyRewardViewed = {false, false, false, false};
  }
  void ExpectLiveStateUntouched() {
    EXPECT_EQ(rig.coins->coins, 7);
    EXPECT_FALSE(rig.gm->tutorialCompleted);
    EXPECT_FALSE(rig.gm->hideAds);
    EXPECT_EQ(rig.gm->bestScore, 3.5f);
    EXPECT_FALSE(rig.gm->announcement);
    EXPECT_EQ(rig.danceMoves->danceMovesAquired, (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(rig.gm->storyRewardViewed, (std::vector<bool>{false, false, false, false}));
  }

  std::vector<std::string> SetAsideCopies() {
    return rig.world.runtime().files.List(PlayerDataManager::kSetAsidePrefix);
  }

  test::RunRig rig;
};

// Makes a folder unchangeable for as long as it lives: without write
// permission for an ordinary user, immutable for the superuser (whom
// permissions do not stop), where the file system allows it.
struct FolderLock {
  explicit FolderLock(const std::string& folder) : dir(folder) {
    if (::geteuid() != 0) {
      locked = ::chmod(dir.c_str(), 0555) == 0;
      return;
    }
#ifdef __linux__
    fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    int flags = 0;
    if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
      flags |= FS_IMMUTABLE_FL;
      locked = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
#endif
  }
  ~FolderLock() {
    if (::geteuid() != 0) {
      if (locked) ::chmod(dir.c_str(), 0755);
      return;
    }
#ifdef __linux__
    int flags = 0;
    if (locked && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
      flags &= ~FS_IMMUTABLE_FL;
      ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
    }
    if (fd >= 0) ::close(fd);
#endif
  }
  std::string dir;
  int fd = -1;
  bool locked = false;
};

long PeakMemoryKiB() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

TEST_F(PlayerDataManagerTest, SaveWritesTheLayoutOfTheLiveValues) {
  rig.coins->coins = -123456789;
  rig.gm->tutorialCompleted = true;
  rig.gm->hideAds = true;
  rig.gm->announcement = true;
  rig.gm->bestScore = std::bit_cast<float>(0x4145C28Fu);
  rig.danceMoves->danceMovesAquired = {true, false, true, false};
  rig.gm->storyRewardViewed = {true, false, false, true};
  rig.data->SaveData();

  Bytes bytes;
  ASSERT_TRUE(rig.ReadFile("Data.gs", bytes));
  EXPECT_EQ(bytes.size(), SavedGame::kByteCount);
  EXPECT_EQ(bytes, Distinctive().ToBytes());
  // Nothing but the file itself is left in the folder.
  int entries = 0;
  for (const auto& e : std::filesystem::directory_iterator(rig.world.dataDir)) {
    ++entries;
    EXPECT_EQ(e.path().filename(), "Data.gs");
  }
  EXPECT_EQ(entries, 1);
}

TEST_F(PlayerDataManagerTest, TwoSavesInARowWriteIdenticalFiles) {
  rig.coins->coins = 99;
  rig.data->SaveData();
  Bytes first, second;
  ASSERT_TRUE(rig.ReadFile("Data.gs", first));
  rig.data->SaveData();
  ASSERT_TRUE(rig.ReadFile("Data.gs", second));
  EXPECT_EQ(first, second);
}

TEST_F(PlayerDataManagerTest, AFileThatHoldsTheSaveAlreadyIsNotWrittenAgain) {
  // Counted by the folder's hook, which hears of every successful write.
  int writes = 0;
  auto& files = rig.world.runtime().files;
  files.SetAfterWrite([&] { ++writes; });
  rig.Wake();
  rig.StartRun();
  rig.coins->coins = 8;
  rig.world.Frame();
  rig.world.runtime().SetFocused(false);  // pauses the run, which saves, and saves itself
  EXPECT_EQ(writes, 1);
  EXPECT_EQ(rig.ReadSave().coins, 8);
  rig.data->SaveData();
  EXPECT_EQ(writes, 1) << "nothing changed";
  rig.coins->coins = 9;
  rig.data->SaveData();
  EXPECT_EQ(writes, 2);
  EXPECT_EQ(rig.ReadSave().coins, 9);

  // A file removed from outside is written again.
  files.Remove(PlayerDataManager::kFileName);
  rig.data->SaveData();
  EXPECT_EQ(writes, 3);
  EXPECT_EQ(rig.ReadSave().coins, 9);

  // After a write that failed the file's bytes are not taken as known: the
  // next save writes, even the bytes the file had before.
  {
    FolderLock lock(rig.world.dataDir);
    if (!lock.locked) GTEST_SKIP() << "cannot make the data folder unchangeable here";
    rig.coins->coins = 10;
    rig.data->SaveData();
    EXPECT_EQ(rig.LogCount("could not save"), 1);
  }
  rig.coins->coins = 9;
  rig.data->SaveData();
  EXPECT_EQ(writes, 4);

  // Nor does a save right after a load rewrite what was read.
  rig.data->LoadData();
  rig.data->SaveData();
  EXPECT_EQ(writes, 4);
}

TEST_F(PlayerDataManagerTest, LoadSetsEveryValueAndTheBasicMoveIsAlwaysOwned) {
  SavedGame g = Distinctive();
  g.aquiredDanceMove0 = false;  // not read: the basic move is always owned
  g.coins = 2147483647;
  rig.WriteSave(g);
  SetLiveState();
  rig.data->LoadData();
  EXPECT_EQ(rig.coins->coins, 2147483647);
  EXPECT_TRUE(rig.gm->tutorialCompleted);
  EXPECT_TRUE(rig.gm->hideAds);
  EXPECT_EQ(std::bit_cast<std::uint32_t>(rig.gm->bestScore), 0x4145C28Fu);
  EXPECT_TRUE(rig.gm->announcement);
  EXPECT_EQ(rig.danceMoves->danceMovesAquired, (std::vector<bool>{true, false, true, false}));
  EXPECT_EQ(rig.gm->storyRewardViewed, (std::vector<bool>{true, false, false, true}));

  // Saving right after loading replaces the file that was just read.
  rig.data->SaveData();
  EXPECT_EQ(rig.ReadSave().aquiredDanceMove0, true);
}

TEST_F(PlayerDataManagerTest, MissingFileChangesNothing) {
  SetLiveState();
  rig.data->LoadData();
  ExpectLiveStateUntouched();
  EXPECT_FALSE(rig.world.runtime().files.Exists("Data.gs"));
}

TEST_F(PlayerDataManagerTest, SavingNotificationIsDownAgainAfterTheSave) {
  GameObject* note = rig.world.Create("Saving");
  note->SetActive(false);
  rig.data->savingNotification = note;
  rig.data->SaveData();
  EXPECT_FALSE(note->activeSelf());
  EXPECT_TRUE(rig.world.runtime().files.Exists("Data.gs"));
}

struct Damage {
  const char* name;
  Bytes (*make)(Bytes);
};

Bytes Truncate(Bytes b, size_t n) {
  b.resize(n);
  return b;
}
Bytes Flip(Bytes b, size_t at, std::uint8_t mask) {
  b.at(at) ^= mask;
  return b;
}

const Damage kDamages[] = {
    {"empty file", [](Bytes) { return Bytes{}; }},
    {"cut inside the header", [](Bytes b) { return Truncate(b, 9); }},
    {"cut after the header", [](Bytes b) { return Truncate(b, 17); }},
    {"cut inside the library name", [](Bytes b) { return Truncate(b, 60); }},
    {"cut inside the member names", [](Bytes b) { return Truncate(b, 200); }},
    {"cut before the values", [](Bytes b) { return Truncate(b, 334); }},
    {"cut inside bestScore", [](Bytes b) { return Truncate(b, 351); }},
    {"no message end", [](Bytes b) { return Truncate(b, 353); }},
    {"header record type flipped", [](Bytes b) { return Flip(b, 0, 0x01); }},
    {"header id flipped", [](Bytes b) { return Flip(b, 5, 0x10); }},
    {"major version flipped", [](Bytes b) { return Flip(b, 9, 0x02); }},
    {"library id flipped", [](Bytes b) { return Flip(b, 18, 0x04); }},
    {"member count flipped", [](Bytes b) { return Flip(b, 108, 0x01); }},
    {"a member name flipped", [](Bytes b) { return Flip(b, 120, 0x20); }},
    {"a binary type flipped", [](Bytes b) { return Flip(b, 310, 0x01); }},
    {"bestScore's primitive type flipped", [](Bytes b) { return Flip(b, 329, 0x03); }},
    {"a bool value of 2", [](Bytes b) { return Flip(b, 340, 0x02); }},
    {"message end flipped", [](Bytes b) { return Flip(b, 353, 0x01); }},
    {"wrong record type (class with id only)",
     [](Bytes b) {
       b[93] = 0x01;
       return b;
     }},
    {"wrong class name",
     [](Bytes b) {
       b[107] = 'X';  // "SavedGamX"
       return b;
     }},
    {"class name length too long",
     [](Bytes b) {
       b[98] = 0x0A;
       return b;
     }},
    {"class name length with a continuation byte",
     [](Bytes b) {
       b[98] = 0x89;
       return b;
     }},
    {"library name length too short",
     [](Bytes b) {
       b[22] = 0x45;
       return b;
     }},
    {"an extra byte after the end",
     [](Bytes b) {
       b.push_back(0x00);
       return b;
     }},
    {"a second message end",
     [](Bytes b) {
       b.push_back(0x0B);
       return b;
     }},
};

TEST_F(PlayerDataManagerTest, DamagedFilesFallBackToFirstStartAndAreKeptAside) {
  const Bytes good = Distinctive().ToBytes();
  for (const Damage& d : kDamages) {
    SCOPED_TRACE(d.name);
    const Bytes bad = d.make(good);
    ASSERT_NE(bad, good);
    rig.world.runtime().log.Clear();
    rig.WriteFile(bad);
    SetLiveState();

    rig.data->LoadData();

    ExpectLiveStateUntouched();
    auto& files = rig.world.runtime().files;
    EXPECT_FALSE(files.Exists("Data.gs"));
    const std::vector<std::string> copies = SetAsideCopies();
    ASSERT_EQ(copies.size(), 1u);
    Bytes kept;
    ASSERT_TRUE(rig.ReadFile(copies[0], kept));
    EXPECT_EQ(kept, bad);
    EXPECT_EQ(rig.LogCount("Data.gs in " + files.Root() + " is unreadable (byte "), 1)
        << "the log names the file, its folder and the offending byte";
    EXPECT_EQ(rig.LogCount("kept as " + copies[0]), 1);

    // The next save writes a good file and leaves the damaged one alone.
    rig.data->SaveData();
    EXPECT_EQ(rig.ReadSave().coins, 7);
    ASSERT_TRUE(rig.ReadFile(copies[0], kept));
    EXPECT_EQ(kept, bad);
    files.Remove(copies[0]);
  }
}

TEST_F(PlayerDataManagerTest, EveryDamagedFileIsKeptUnderItsOwnNameAndTheNewestFewStay) {
  // Seven damaged files in a row (all within a second or two), each found
  // at a start and followed by a good save: the five newest copies stay,
  // each with its own bytes.
  const Bytes good = Distinctive().ToBytes();
  std::vector<Bytes> bad;
  SetLiveState();
  for (size_t i = 0; i < 7; ++i) {
    bad.push_back(Truncate(good, 100 + 30 * i));
    rig.WriteFile(bad.back());
    rig.data->LoadData();
    EXPECT_FALSE(rig.world.runtime().files.Exists("Data.gs"));
    rig.data->SaveData();
  }
  const std::vector<std::string> copies = SetAsideCopies();
  ASSERT_EQ(copies.size(), PlayerDataManager::kSetAsideKept);
  std::vector<Bytes> kept;
  for (const std::string& name : copies) {
    Bytes b;
    ASSERT_TRUE(rig.ReadFile(name, b));
    kept.push_back(b);
  }
  // The five newest, in whatever order the folder lists them.
  std::sort(kept.begin(), kept.end(),
            [](const Bytes& a, const Bytes& b) { return a.size() < b.size(); });
  EXPECT_EQ(kept, std::vector<Bytes>(bad.begin() + 2, bad.end()));
  EXPECT_EQ(rig.ReadSave().coins, 7) << "the good save is in place";
}

TEST_F(PlayerDataManagerTest, AFileThatCannotBeReadIsKeptAsideBeforeAnySave) {
  // A file the game may not read, or whose reading fails: a real I/O error
  // where permissions do not stop this user.
  const std::filesystem::path path = std::filesystem::path(rig.world.dataDir) / "Data.gs";
  rig.WriteSave(Distinctive());
  if (::geteuid() == 0) {
    std::filesystem::remove(path);
    std::filesystem::create_symlink("/proc/self/mem", path);
  } else {
    std::filesystem::permissions(path, std::filesystem::perms::none);
  }
  SetLiveState();

  rig.data->LoadData();

  ExpectLiveStateUntouched();
  const std::vector<std::string> copies = SetAsideCopies();
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(rig.LogCount("Data.gs in " + rig.world.runtime().files.Root() + " is unreadable ("), 1);
  EXPECT_EQ(rig.LogCount("kept as " + copies[0]), 1);
  rig.data->SaveData();
  EXPECT_EQ(rig.ReadSave().coins, 7);
  // What was there is still there, untouched.
  const std::filesystem::path kept = std::filesystem::path(rig.world.dataDir) / copies[0];
  if (::geteuid() == 0) {
    EXPECT_EQ(std::filesystem::read_symlink(kept), "/proc/self/mem");
  } else {
    std::filesystem::permissions(kept, std::filesystem::perms::owner_read);
    Bytes bytes;
    ASSERT_TRUE(rig.ReadFile(copies[0], bytes));
    EXPECT_EQ(bytes, Distinctive().ToBytes());
  }
}

TEST_F(PlayerDataManagerTest, AFileThatCannotBeSetAsideIsNeverSavedOver) {
  Bytes bad = Distinctive().ToBytes();
  bad.resize(200);
  rig.WriteFile(bad);
  {
    FolderLock lock(rig.world.dataDir);
    if (!lock.locked) GTEST_SKIP() << "cannot make the data folder unchangeable here";
    GameObject* note = rig.world.Create("Saving");
    note->SetActive(false);
    rig.data->savingNotification = note;
    rig.data->LoadData();
    EXPECT_EQ(rig.LogCount("could not be set aside"), 1);
    EXPECT_FALSE(rig.data->SavingEnabled());
    rig.data->SaveData();
    EXPECT_EQ(rig.LogCount("could not save"), 0) << "no save is even tried";
  }
  // The folder can be written again, yet for the rest of the session the
  // game does not save over the file it could not read.
  rig.data->SaveData();
  rig.data->SaveData();
  Bytes after;
  ASSERT_TRUE(rig.ReadFile("Data.gs", after));
  EXPECT_EQ(after, bad);
  EXPECT_EQ(rig.LogCount("could not be set aside"), 1) << "said once";
  EXPECT_EQ(rig.LogCount("could not save"), 0);
}

TEST_F(PlayerDataManagerTest, AHugeFileIsRefusedWithoutBeingRead) {
  // 400 MB, sparse: nothing of it is on the disk, but reading it whole
  // would take its size in memory.
  const std::filesystem::path path = std::filesystem::path(rig.world.dataDir) / "Data.gs";
  constexpr std::uintmax_t kSize = 400'000'000;
  rig.WriteSave(Distinctive());
  std::filesystem::resize_file(path, kSize);
  SetLiveState();
  const long peakBefore = PeakMemoryKiB();

  rig.data->LoadData();

  EXPECT_LT(PeakMemoryKiB() - peakBefore, 64 * 1024) << "KiB more at the peak";
  ExpectLiveStateUntouched();
  EXPECT_EQ(rig.LogCount("Data.gs has 400000000 bytes, more than the 4096 bytes it may have"), 1);
  const std::vector<std::string> copies = SetAsideCopies();
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(std::filesystem::file_size(std::filesystem::path(rig.world.dataDir) / copies[0]),
            kSize);
  rig.data->SaveData();
  EXPECT_EQ(rig.ReadSave().coins, 7);
}

TEST_F(PlayerDataManagerTest, ANonFiniteBestScoreIsReadAsZeroAndTheRestStays) {
  const std::uint32_t kBits[] = {
      0x7FC00000u,  // NaN
      0x7FA12345u,  // a signalling NaN with a payload
      0xFFC00000u,  // a negative NaN
      0x7F800000u,  // +infinity
      0xFF800000u,  // -infinity
  };
  for (std::uint32_t bits : kBits) {
    SCOPED_TRACE(bits);
    SavedGame g = Distinctive();
    g.bestScore = std::bit_cast<float>(bits);
    rig.WriteSave(g);
    SetLiveState();
    rig.world.runtime().log.Clear();

    rig.data->LoadData();

    EXPECT_EQ(std::bit_cast<std::uint32_t>(rig.gm->bestScore), 0u);
    EXPECT_EQ(rig.LogCount("best score in Data.gs is not a finite number"), 1);
    EXPECT_EQ(rig.coins->coins, g.coins);
    EXPECT_TRUE(rig.gm->tutorialCompleted);
    EXPECT_EQ(rig.danceMoves->danceMovesAquired, (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(rig.gm->storyRewardViewed, (std::vector<bool>{true, false, false, true}));
    EXPECT_TRUE(SetAsideCopies().empty()) << "the file was read, not set aside";

    // Written back, only the best score's four bytes differ.
    rig.data->SaveData();
    Bytes before = g.ToBytes(), after;
    ASSERT_TRUE(rig.ReadFile("Data.gs", after));
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 349; i < 353; ++i) before[i] = 0;
    EXPECT_EQ(after, before);
  }
}

TEST_F(PlayerDataManagerTest, ARunBeatsABestScoreThatWasNotFinite) {
  SavedGame g = Distinctive();
  g.bestScore = std::bit_cast<float>(0x7FC00000u);
  rig.WriteSave(g);
  rig.Wake();
  rig.StartRun();
  rig.gm->gameTime = 2.5f;
  rig.Die();
  EXPECT_EQ(rig.gm->bestScore, 2.5f);
  EXPECT_EQ(rig.ReadSave().bestScore, 2.5f);
  EXPECT_EQ(rig.ReadSave().coins, g.coins);
}

TEST_F(PlayerDataManagerTest, CoinsThatLandAfterTheRunsEndAreSavedOnceTheyStop) {
  rig.Wake();
  rig.StartRun();
  rig.coins->coins = 10;
  rig.Die();
  ASSERT_EQ(rig.ReadSave().coins, 10);
  // The reward coins in flight at the death land one by one.
  for (int i = 0; i < 3; ++i) {
    ++rig.coins->coins;
    rig.world.Frame();
  }
  EXPECT_EQ(rig.ReadSave().coins, 10) << "not while they still come";
  rig.world.Frames(PlayerDataManager::kSettleFrames + 1);
  EXPECT_EQ(rig.ReadSave().coins, 13);

  // A running fall saves at its end, not as its coins come.
  rig.gm->RetryButton();
  rig.StartRun();
  rig.coins->coins = 20;
  rig.world.Frames(PlayerDataManager::kSettleFrames * 3);
  EXPECT_EQ(rig.ReadSave().coins, 13);
}

TEST_F(PlayerDataManagerTest, LeavingTheGameOrPausingItSavesWhatTheRunHolds) {
  // A game that loses focus or is paused may be closed or killed next: the
  // run's coins must be on disk by then, however the game ends.
  rig.Wake();
  rig.StartRun();
  rig.coins->coins = 8;
  rig.world.Frame();
  rig.world.runtime().SetFocused(false);
  EXPECT_EQ(rig.ReadSave().coins, 8) << "saved as the focus went";
  rig.world.runtime().SetFocused(true);
  rig.world.Frame();
  ASSERT_TRUE(rig.gm->IsPaused()) << "the run paused as the focus went";
  rig.gm->PauseGame();  // resumes
  rig.coins->coins = 12;
  rig.world.Frame();
  rig.gm->PauseGame();
  EXPECT_EQ(rig.ReadSave().coins, 12) << "saved as the player paused";
}

TEST_F(PlayerDataManagerTest, AFirstStartWritesNothingUntilSomethingIsEarned) {
  rig.Wake();
  rig.world.Frames(PlayerDataManager::kSettleFrames * 3);
  std::vector<uint8_t> bytes;
  EXPECT_FALSE(rig.ReadFile(PlayerDataManager::kFileName, bytes));
}

TEST_F(PlayerDataManagerTest, TheCodecsErrorTextReachesTheLog) {
  Bytes bad = Distinctive().ToBytes();
  bad[107] = 'X';
  rig.WriteFile(bad);
  rig.data->LoadData();
  const auto decoded = SavedGame::FromBytes(bad);
  ASSERT_FALSE(decoded.IsOk());
  EXPECT_EQ(rig.LogCount(decoded.Error()), 1);
}

}  // namespace
}  // namespace groove
