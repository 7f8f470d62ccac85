// Dance battle state and its registration.
#include "dance/DanceMovesManager.h"

namespace groove {

void DanceMovesManager::Describe(Schema<DanceMovesManager>& s) {
  s.Field("danceMovesAquired", &DanceMovesManager::danceMovesAquired)
      .Private("bossDanceBattleFinished", &DanceMovesManager::bossDanceBattleFinished)
      .Private("activateDanceMove", &DanceMovesManager::activateDanceMove)
      .Private("danceBattleStarted", &DanceMovesManager::danceBattleStarted)
      .Field("timeToPerformDanceMove", &DanceMovesManager::timeToPerformDanceMove)
      .Field("message", &DanceMovesManager::message);
}

GROOVE_COMPONENT(DanceMovesManager)

}  // namespace groove
