// The standalone dance move and element pickup spawner.
#include "freefall/DanceMovesSpawner.h"

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "freefall/StandaloneSpawn.h"
#include "run/MyGameManager.h"

namespace groove {

void DanceMovesSpawner::Describe(Schema<DanceMovesSpawner>& s) {
  using S = DanceMovesSpawner;
  s.Field("danceMoves", &S::danceMoves)
      .Private("rightLimit", &S::rightLimit)
      .Private("leftLimit", &S::leftLimit)
      .Private("spawnTimer", &S::spawnTimer)
      .Private("nextSpawnIn", &S::nextSpawnIn)
      .Field("minTimeToSpawn", &S::minTimeToSpawn)
      .Field("maxTimeToSpawn", &S::maxTimeToSpawn)
      .Private("danceMoveIndex", &S::danceMoveIndex)
      .Private("spawn", &S::spawn)
      .Field("gameManager", &S::gameManager);
}

void DanceMovesSpawner::Start() {
  StandaloneSpawn::Limits(scene(), input().screenWidth(), input().screenHeight(), rightLimit,
                          leftLimit);
}

void DanceMovesSpawner::Update() {
  if (gameManager && gameManager->gameStarted) SpawnDanceMoves();
}

void DanceMovesSpawner::SpawnDanceMoves() {
  // The timer runs even while the tutorial holds the spawner back, so the
  // first spawn after it can follow at once.
  spawnTimer += time().deltaTime;
  if (!gameManager || !(gameManager->tutorialCompleted)) return;
  StandaloneSpawn::Step(scene(), random(),
                        {.templates = danceMoves,
                         .minTime = minTimeToSpawn,
                         .maxTime = maxTimeToSpawn,
                         .leftLimit = leftLimit,
                         .rightLimit = rightLimit},
                        {spawnTimer, nextSpawnIn, spawn, danceMoveIndex});
}

GROOVE_COMPONENT(DanceMovesSpawner)

}  // namespace groove
