// A simple spawner beside the main one: drops an enemy at a random x at
// random intervals during a run, once the tutorial has passed its first phase. No counters,
// no warnings, no pause for battles or the boss.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace groove {

class MyGameManager;

class EnemySpawner final : public Component {
 public:
  static void Describe(Schema<EnemySpawner>& s);

  std::vector<Ref<GameObject>> Enemies;
  float rightLimit = 0;
  float leftLimit = 0;
  float minTimeToSpawn = 1;
  float maxTimeToSpawn = 2;
  Ref<MyGameManager> gameManager;

  void Start() override;
  void Update() override;
  void SpawnEnemies();

 private:
  float spawnTimer = 0;
  float nextSpawnIn = 0;
  int enemyType = 0;
  bool spawn = false;
};

}  // namespace groove
