// Saving and loading the progress file through the persistent data folder.
#include "run/PlayerDataManager.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <optional>

#include "dance/DanceMovesManager.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/platform/Files.h"
#include "freefall/CollectCoin.h"
#include "run/MyGameManager.h"
#include "run/SavedGame.h"

namespace groove {

namespace {

bool Owned(const DanceMovesManager* m, size_t id) {
  return m && id < m->danceMovesAquired.size() && m->danceMovesAquired[id];
}

void SetOwned(DanceMovesManager* m, size_t id, bool on) {
  if (!m) return;
  if (m->danceMovesAquired.size() <= id) m->danceMovesAquired.resize(id + 1, false);
  m->danceMovesAquired[id] = on;
}

// A set-aside copy's place in time: its stamp, then its number within that
// second. Names that do not fit are not ours and are never removed.
struct SetAsideName {
  std::string stamp;
  unsigned number = 1;
  std::string name;
};

constexpr std::size_t kStampLength = 15;  // "20261224-031500"

std::optional<SetAsideName> ParseSetAsideName(const std::string& name, const std::string& prefix) {
  if (name.size() < prefix.size() + kStampLength || name.compare(0, prefix.size(), prefix) != 0)
    return std::nullopt;
  SetAsideName parsed{name.substr(prefix.size(), kStampLength), 1, name};
  for (std::size_t i = 0; i < kStampLength; ++i) {
    const char c = parsed.stamp[i];
    if (i == 8 ? c != '-' : (c < '0' || c > '9')) return std::nullopt;
  }
  const std::string rest = name.substr(prefix.size() + kStampLength);
  if (rest.empty()) return parsed;
  if (rest.size() < 2 || rest.size() > 6 || rest[0] != '-') return std::nullopt;
  unsigned n = 0;
  for (std::size_t i = 1; i < rest.size(); ++i) {
    if (rest[i] < '0' || rest[i] > '9') return std::nullopt;
    n = n * 10 + static_cast<unsigned>(rest[i] - '0');
  }
  parsed.number = n;
  return parsed;
}

std::string UtcStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[kStampLength + 1] = {};
  if (std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc) != kStampLength)
    return "00000000-000000";
  return stamp;
}

}  // namespace

void PlayerDataManager::Describe(Schema<PlayerDataManager>& s) {
  s.Field("savingNotification", &PlayerDataManager::savingNotification)
      .Field("coinCollector", &PlayerDataManager::coinCollector)
      .Field("gameManager", &PlayerDataManager::gameManager)
      .Field("danceMovesManager", &PlayerDataManager::danceMovesManager)
      .Op("SaveData", &PlayerDataManager::SaveData)
      .Op("LoadData", &PlayerDataManager::LoadData);
}

SavedGame PlayerDataManager::Collect() const {
  SavedGame g;
  if (coinCollector) g.coins = coinCollector->coins;
  if (const MyGameManager* gm = gameManager.get()) {
    g.tutorialCompleted = gm->tutorialCompleted;
    g.ads = gm->hideAds;
    g.bestScore = gm->bestScore;
    g.announcements = gm->announcement;
    const auto& viewed = gm->storyRewardViewed;
    g.animation1Viewed = viewed.size() > 0 && viewed[0];
    g.animation2Viewed = viewed.size() > 1 && viewed[1];
    g.animation3Viewed = viewed.size() > 2 && viewed[2];
    g.animation4Viewed = viewed.size() > 3 && viewed[3];
  }
  const DanceMovesManager* dm = danceMovesManager.get();
  g.aquiredDanceMove0 = Owned(dm, 0);
  g.aquiredDanceMove1 = Owned(dm, 1);
  g.aquiredDanceMove2 = Owned(dm, 2);
  g.aquiredDanceMove3 = Owned(dm, 3);
  return g;
}

void PlayerDataManager::SaveData() {
  // Said once, when the file could not be set aside.
  if (!savingEnabled_) return;
  Files& files = runtime().files;
  const SavedGame g = Collect();
  std::vector<uint8_t> bytes = g.ToBytes();
  coinsKnown_ = true;
  coinsOnDisk_ = g.coins;
  // One moment often asks twice (a focus lost in a run pauses the game, which
  // saves, and saves again itself): a file that still holds these very bytes
  // is not written again. One removed meanwhile is.
  if (bytes == bytesOnDisk_ && files.Exists(kFileName)) return;
  if (savingNotification) savingNotification->SetActive(true);
  std::string error;
  if (files.WriteAtomic(kFileName, bytes, &error)) {
    bytesOnDisk_ = std::move(bytes);
  } else {
    bytesOnDisk_.clear();
    log().Write(std::string("PlayerDataManager: could not save ") + kFileName + " in " +
                files.Root() + ": " + error);
  }
  if (savingNotification) savingNotification->SetActive(false);
}

void PlayerDataManager::LoadData() {
  Files& files = runtime().files;
  bytesOnDisk_.clear();
  if (!files.Exists(kFileName)) return;  // first start
  std::vector<uint8_t> bytes;
  std::string error;
  // A file that cannot be read at all (permissions, an I/O error, too long)
  // may still hold the player's progress: it is kept aside exactly as a
  // file that cannot be decoded.
  if (!files.Read(kFileName, bytes, &error, kMaxFileBytes)) {
    SetAside(error);
    return;
  }
  auto decoded = SavedGame::FromBytes(bytes);
  if (!decoded) {
    SetAside(decoded.Error());
    return;
  }
  Apply(decoded.Value());
  bytesOnDisk_ = std::move(bytes);
}

void PlayerDataManager::SetAside(const std::string& why) {
  Files& files = runtime().files;
  std::string line = std::string("PlayerDataManager: ") + kFileName + " in " + files.Root() +
                     " is unreadable (" + why + "); starting from first-start values";
  const std::string name = FreeSetAsideName();
  std::string error;
  if (files.Rename(kFileName, name, &error)) {
    line += ", the file is kept as " + name;
    RemoveOldSetAsideCopies();
  } else {
    savingEnabled_ = false;
    line += ", and it could not be set aside (" + error +
            "); nothing is saved until the game starts again, so that it is not overwritten";
  }
  log().Write(line);
}

std::string PlayerDataManager::FreeSetAsideName() const {
  const Files& files = runtime().files;
  const std::string stamp = UtcStamp();
  // Numbered past every copy of the same second, so a new copy never takes
  // the place of one removed as too old and is never mistaken for an older one.
  unsigned last = 0;
  for (const std::string& name : files.List(kSetAsidePrefix))
    if (auto parsed = ParseSetAsideName(name, kSetAsidePrefix); parsed && parsed->stamp == stamp)
      last = std::max(last, parsed->number);
  const std::string base = kSetAsidePrefix + stamp;
  std::string name = last == 0 ? base : base + "-" + std::to_string(last + 1);
  for (unsigned n = last + 2; files.Exists(name); ++n) name = base + "-" + std::to_string(n);
  return name;
}

void PlayerDataManager::RemoveOldSetAsideCopies() {
  Files& files = runtime().files;
  std::vector<SetAsideName> copies;
  for (const std::string& name : files.List(kSetAsidePrefix))
    if (auto parsed = ParseSetAsideName(name, kSetAsidePrefix)) copies.push_back(*parsed);
  if (copies.size() <= kSetAsideKept) return;
  std::sort(copies.begin(), copies.end(), [](const SetAsideName& a, const SetAsideName& b) {
    return a.stamp != b.stamp ? a.stamp < b.stamp : a.number < b.number;
  });
  for (std::size_t i = 0; i + kSetAsideKept < copies.size(); ++i)
    if (!files.Remove(copies[i].name))
      log().Write("PlayerDataManager: could not remove the old copy " + copies[i].name);
}

void PlayerDataManager::Update() {
  if (!coinCollector) return;
  const int coins = coinCollector->coins;
  if (!coinsKnown_) {  // nothing saved or loaded yet: the start's balance is nothing earned
    coinsKnown_ = true;
    coinsOnDisk_ = coins;
  }
  const MyGameManager* gm = gameManager.get();
  if (coins == coinsOnDisk_ || (gm && gm->gameStarted && !gm->dead)) {
    steadyFrames_ = 0;  // a run saves at its end
    return;
  }
  if (coins != coinsSeen_) {
    coinsSeen_ = coins;
    steadyFrames_ = 0;
    return;
  }
  if (++steadyFrames_ >= kSettleFrames) SaveData();
}

void PlayerDataManager::OnApplicationFocus(bool hasFocus) {
  if (!hasFocus) SaveData();
}

void PlayerDataManager::Apply(const SavedGame& g) {
  coinsKnown_ = true;
  coinsOnDisk_ = g.coins;
  if (coinCollector) coinCollector->coins = g.coins;
  if (MyGameManager* gm = gameManager.get()) {
    gm->tutorialCompleted = g.tutorialCompleted;
    gm->hideAds = g.ads;
    // A best score that is no number, or an infinite one, could never be
    // beaten; everything else of the file is taken as it is.
    gm->bestScore = std::isfinite(g.bestScore) ? g.bestScore : 0.0f;
    if (!std::isfinite(g.bestScore))
      log().Write(std::string("PlayerDataManager: the best score in ") + kFileName +
                  " is not a finite number; it is read as 0");
    gm->announcement = g.announcements;
  }
  DanceMovesManager* dm = danceMovesManager.get();
  SetOwned(dm, 0, true);  // the basic move is always owned; its flag is not read
  SetOwned(dm, 1, g.aquiredDanceMove1);
  SetOwned(dm, 2, g.aquiredDanceMove2);
  SetOwned(dm, 3, g.aquiredDanceMove3);
  if (MyGameManager* gm = gameManager.get()) {
    auto& viewed = gm->storyRewardViewed;
    if (viewed.size() < 4) viewed.resize(4, false);
    viewed[0] = g.animation1Viewed;
    viewed[1] = g.animation2Viewed;
    viewed[2] = g.animation3Viewed;
    viewed[3] = g.animation4Viewed;
  }
}

GROOVE_COMPONENT(PlayerDataManager)

}  // namespace groove
