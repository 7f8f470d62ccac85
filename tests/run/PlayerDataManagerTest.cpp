// The progress file as the game scene saves and loads it: what reaches the
// disk, what a load sets, and that a damaged file costs nothing but itself.
#include "run/PlayerDataManager.h"

#include <gtest/gtest.h>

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

  test::RunRig rig;
};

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
    Bytes kept;
    ASSERT_TRUE(rig.ReadFile("Data.gs.unreadable", kept));
    EXPECT_EQ(kept, bad);
    EXPECT_EQ(rig.LogCount("Data.gs in " + files.Root() + " is unreadable (byte "), 1)
        << "the log names the file, its folder and the offending byte";
    EXPECT_EQ(rig.LogCount("kept as Data.gs.unreadable"), 1);

    // The next save writes a good file and leaves the damaged one alone.
    rig.data->SaveData();
    EXPECT_EQ(rig.ReadSave().coins, 7);
    ASSERT_TRUE(rig.ReadFile("Data.gs.unreadable", kept));
    EXPECT_EQ(kept, bad);
    files.Remove("Data.gs.unreadable");
  }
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
