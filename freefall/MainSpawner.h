// Fills the fall with things to dodge and collect: at random intervals one
// draw decides between an enemy, an obstacle announced by a warning, and a
// column of coins, with limits on how many of one kind come in a row. Also
// tells the game whether the screen is clear enough for the boss.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Vec3.h"

namespace groove {

class DanceMovesManager;
class DanceMovesPanel;
class InputManager;
class MyGameManager;

class MainSpawner : public Component {
 public:
  // Where every spawned thing appears: just below the visible area.
  static constexpr float kSpawnY = -7.2f;
  // Kind 1 comes in from one side at this x.
  static constexpr float kSideObstacleX = 5;
  // How long the warning shows before the obstacle comes, in seconds.
  static constexpr float kWarningSeconds = 1;

  static void Describe(Schema<MainSpawner>& s);

  std::vector<Ref<GameObject>> Enemies;
  std::vector<Ref<GameObject>> obstacle;
  Ref<GameObject> Coins;
  Ref<GameObject> newObstacleWarning;
  Ref<GameObject> newObstacleWarningLeft;
  Ref<GameObject> newObstacleWarningRight;
  float rightLimit = 0;
  float leftLimit = 0;
  float spawnTimer = 0;
  float nextSpawnIn = 0;
  float minTimeToSpawn = 0;
  float maxTimeToSpawn = 0;
  float enemySpawnChance = 0;
  float obstacleSpawnChance = 0;
  float warningTimer = 0;
  float randomChance = 0;
  float transversalObstacleSideChance = 0;
  int enemyType = 0;
  int randomObstacle = 0;
  int enemiesInARow = 0;
  int maxEnemiesInARow = 0;
  int obsatclesInARow = 0;
  int maxObstaclesInARow = 0;
  int coinsInARow = 0;
  int maxCoinsInARow = 0;
  int lastSpawn = 0;
  bool spawn = false;
  bool newObstacle = false;
  bool startBossBattlePossible = false;
  bool danceBattleGoingOn = false;
  bool spawnRandomChanceOnce = false;
  bool selectRandomObstacleOnce = false;
  Ref<MyGameManager> gameManager;
  Ref<DanceMovesPanel> danceMovesPanel;
  Ref<DanceMovesManager> danceMovesManager;
  Vec3 enemySpawnPosition;
  Vec3 obstacleSpawnPosition;
  Ref<InputManager> inputManager;

  void Start() override;
  void Update() override;
  void Validate() override;

  void SpawnObstacle();

  // The per-frame steps and what a decision spawns; public for the tutorial
  // and for tests.
  void GeneralSpawnManager();
  void SpawnEnemies();
  void SpawnCoins();
  void CheckForEnemiesOnScene();

 private:
  GameObject* WarningOfQueuedKind() const;
  float HeroineX() const;
};

}  // namespace groove
