// Dance battle state and its registration.
#include "dance/DanceMovesManager.h"

namespace groove {

void DanceMovesManager::Describe(Schema<DanceMovesManager>& s) {
  s.Field("danceMovesAquired", &DanceMovesManager::danceMovesAquired)
      .Private("bossDanceBattleFinished", &DanceMovesManager::bossDanceBattleFinished)
      .Private("activateDanceMove", &DanceMovesManager::activateDanceMove)
      .Private("danceBattleStarted", &DanceMovesManager::danceBattleStarted)
      .Field("timeToPerformDanceMove", &DanceMovesManager::timeToPerformDanceMove)
      .Field("message", &DanceMovesManager::message)
      .Private("usingSecretDanceMove", &DanceMovesManager::usingSecretDanceMove)
      .Private("chooseEstablishedOnce", &DanceMovesManager::chooseEstablishedOnce)
      .Private("gestureMade", &DanceMovesManager::gestureMade)
      .Field("DanceMovesGesturesPanel", &DanceMovesManager::DanceMovesGesturesPanel)
      .Field("youWonPanel", &DanceMovesManager::youWonPanel)
      .Field("UItoHide", &DanceMovesManager::UItoHide)
      .Private("coinStartPosition", &DanceMovesManager::coinStartPosition)
      .Private("currentAnimationState", &DanceMovesManager::currentAnimationState)
      .Private("currentDanceMove", &DanceMovesManager::currentDanceMove)
      .Private("currentDanceMoveGesture", &DanceMovesManager::currentDanceMoveGesture)
      .Private("enemyToDestroy", &DanceMovesManager::enemyToDestroy)
      .Op("Rewards", &DanceMovesManager::Rewards);
}

GROOVE_COMPONENT(DanceMovesManager)

}  // namespace groove
