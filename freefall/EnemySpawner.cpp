// The standalone enemy spawner.
#include "freefall/EnemySpawner.h"

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "freefall/StandaloneSpawn.h"
#include "run/MyGameManager.h"

namespace groove {

void EnemySpawner::Describe(Schema<EnemySpawner>& s) {
  using S = EnemySpawner;
  s.Field("Enemies", &S::Enemies)
      .Private("rightLimit", &S::rightLimit)
      .Private("leftLimit", &S::leftLimit)
      .Private("spawnTimer", &S::spawnTimer)
      .Private("nextSpawnIn", &S::nextSpawnIn)
      .Field("minTimeToSpawn", &S::minTimeToSpawn)
      .Field("maxTimeToSpawn", &S::maxTimeToSpawn)
      .Private("enemyType", &S::enemyType)
      .Private("spawn", &S::spawn)
      .Field("gameManager", &S::gameManager);
}

void EnemySpawner::Start() {
  StandaloneSpawn::Limits(scene(), input().screenWidth(), input().screenHeight(), rightLimit,
                          leftLimit);
}

void EnemySpawner::Update() {
  if (gameManager && gameManager->gameStarted) SpawnEnemies();
}

void EnemySpawner::SpawnEnemies() {
  // The timer runs even while the tutorial holds the spawner back, so the
  // first spawn after it can follow at once.
  spawnTimer += time().deltaTime;
  if (!gameManager || !(gameManager->tutorialPhase >= 1)) return;
  StandaloneSpawn::Step(scene(), random(),
                        {.templates = Enemies,
                         .minTime = minTimeToSpawn,
                         .maxTime = maxTimeToSpawn,
                         .leftLimit = leftLimit,
                         .rightLimit = rightLimit},
                        {spawnTimer, nextSpawnIn, spawn, enemyType});
}

GROOVE_COMPONENT(EnemySpawner)

}  // namespace groove
