// Saving and loading the progress file through the persistent data folder.
#include "run/PlayerDataManager.h"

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
  if (savingNotification) savingNotification->SetActive(true);
  std::string error;
  if (!runtime().files.WriteAtomic(kFileName, Collect().ToBytes(), &error))
    log().Write(std::string("PlayerDataManager: could not save ") + kFileName + " in " +
                runtime().files.Root() + ": " + error);
  if (savingNotification) savingNotification->SetActive(false);
}

void PlayerDataManager::LoadData() {
  Files& files = runtime().files;
  if (!files.Exists(kFileName)) return;  // first start
  std::vector<uint8_t> bytes;
  std::string error;
  if (!files.Read(kFileName, bytes, &error)) {
    // Not readable at all (permissions, say): nothing to set aside, and a
    // later save may well fail the same way and say so.
    log().Write(std::string("PlayerDataManager: could not read ") + kFileName + " in " +
                files.Root() + ": " + error + "; starting from first-start values");
    return;
  }
  auto decoded = SavedGame::FromBytes(bytes);
  if (!decoded) {
    SetAside(decoded.Error());
    return;
  }
  Apply(decoded.Value());
}

void PlayerDataManager::SetAside(const std::string& why) {
  Files& files = runtime().files;
  std::string line = std::string("PlayerDataManager: ") + kFileName + " in " + files.Root() +
                     " is unreadable (" + why + "); starting from first-start values";
  std::string error;
  if (files.Rename(kFileName, kUnreadableName, &error))
    line += ", the file is kept as " + std::string(kUnreadableName);
  else
    line += ", and it could not be set aside (" + error + ")";
  log().Write(line);
}

void PlayerDataManager::Apply(const SavedGame& g) {
  if (coinCollector) coinCollector->coins = g.coins;
  if (MyGameManager* gm = gameManager.get()) {
    gm->tutorialCompleted = g.tutorialCompleted;
    gm->hideAds = g.ads;
    gm->bestScore = g.bestScore;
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
