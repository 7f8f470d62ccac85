// What picking a dance move changes for the run.
#include "dance/GotSelected.h"

#include <string>

#include "dance/DanceMovesManager.h"
#include "dance/DanceMovesPanel.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/LoadError.h"
#include "engine/core/Schema.h"
#include "run/MyGameManager.h"

namespace groove {

namespace {

// Turns a picked move id into the settings of the run. Validate rejects ids outside 0 to 3;
// Selected looks the id up in ValuesOf, writes the values into the two managers and slot 1, and
// only then makes the two closing calls. A reference that is not set skips its own part and leaves
// the rest to run.
constexpr size_t kClickClip = 1;

struct MoveValues {
  int minCoins, maxCoins;  // upper bound exclusive
  bool shield;
  int storyReward;
  float bossSeconds;
};

// The basic move takes the default row. For the fox move, 5 and 10 mean 5 to 9 coins, as the upper
// bound is excluded.
MoveValues ValuesOf(int id) {
  switch (id) {
    case DanceMovesManager::kSecretMove:
      return {1, 5, true, 3, 80};
    case DanceMovesManager::kBreakDanceMove:
      return {1, 5, true, 2, 50};
    case DanceMovesManager::kFoxMove:
      return {5, 10, false, 1, 45};
    default:
      return {1, 5, false, 0, 35};
  }
}

}  // namespace

void GotSelected::Describe(Schema<GotSelected>& s) {
  using G = GotSelected;
  s.Field("danceMoveID", &G::danceMoveID)
      .Field("danceMovesPanel", &G::danceMovesPanel)
      .Field("gameManager", &G::gameManager)
      .Field("danceMovesManager", &G::danceMovesManager);
  s.Op("Selected", &G::Selected);
}

void GotSelected::Validate() {
  if (danceMoveID < 0 || danceMoveID > DanceMovesManager::kSecretMove)
    throw LoadError("danceMoveID: " + std::to_string(danceMoveID) +
                    " is no dance move (0 basic, 1 fox, 2 break dance, 3 secret)");
}

void GotSelected::Selected() {
  // Index 1 needs at least two clips; with fewer, the pick goes on without a sound.
  if (gameManager && gameManager->sfx2 && gameManager->sfxClips.size() > kClickClip) {
    gameManager->sfx2->clip = gameManager->sfxClips[kClickClip];
    gameManager->sfx2->Play();
  }
  const MoveValues v = ValuesOf(danceMoveID);
  if (danceMovesManager) {
    danceMovesManager->minCoinsRange = v.minCoins;
    danceMovesManager->maxCoinsRange = v.maxCoins;
    danceMovesManager->activateBreakDanceShield = v.shield;
  }
  if (gameManager) {
    gameManager->currentStoryReward = v.storyReward;
    gameManager->timeForBossBattle = v.bossSeconds;
  }
  if (danceMovesPanel) {
    danceMovesPanel->danceMoveIDSlot1 = danceMoveID;
    danceMovesPanel->isSlot1Used = true;
  }
  // Must follow the slot 1 write: the move of the run is read from there, so an earlier call could
  // still meet the previous id or kNoMove.
  if (danceMovesManager) danceMovesManager->SelectDanceMove();
  if (gameManager) gameManager->GetReadyToStart();
}

GROOVE_COMPONENT(GotSelected)

}  // namespace groove
