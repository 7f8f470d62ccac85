// The spawn cycle, the obstacle queue with its warnings, and the clear-screen
// report the boss waits for.
#include "freefall/MainSpawner.h"

#include "dance/DanceMovesManager.h"
#include "dance/DanceMovesPanel.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "freefall/DiagonalEnemyBehavior.h"
#include "freefall/EnemyBehaivior.h"
#include "freefall/InputManager.h"
#include "freefall/ObstacleBehavior.h"
#include "run/MyGameManager.h"

namespace groove {

namespace {

// Draws what comes next in the fall and creates it below the view. While the run is on, with no
// dance battle and no boss, a timer runs against a random wait; when it passes, one draw creates
// an enemy or a coin column at once, or queues an obstacle. A queued obstacle is held in
// newObstacle until its warning time is over, and no new wait is drawn meanwhile. lastSpawn and
// the in-a-row counters turn too long a streak into something else. The clear-screen flag is
// refreshed at the end of each Update, even when spawning is stopped.
enum LastSpawn { kEnemy = 0, kObstacle = 1, kCoins = 2 };
// Kind 0 rises in the middle, 1 at one side, 2 near the heroine. The switch in GeneralSpawnManager
// and WarningOfQueuedKind must agree with this numbering.
constexpr int kObstacleKinds = 3;
constexpr int kFoxMove = 1;

}  // namespace

void MainSpawner::Describe(Schema<MainSpawner>& s) {
  using M = MainSpawner;
  s.Field("Enemies", &M::Enemies)
      .Field("obstacle", &M::obstacle)
      .Field("Coins", &M::Coins)
      .Field("newObstacleWarning", &M::newObstacleWarning)
      .Field("newObstacleWarningLeft", &M::newObstacleWarningLeft)
      .Field("newObstacleWarningRight", &M::newObstacleWarningRight)
      .Private("rightLimit", &M::rightLimit)
      .Private("leftLimit", &M::leftLimit)
      .Private("spawnTimer", &M::spawnTimer)
      .Private("nextSpawnIn", &M::nextSpawnIn)
      .Field("minTimeToSpawn", &M::minTimeToSpawn)
      .Field("maxTimeToSpawn", &M::maxTimeToSpawn)
      .Field("enemySpawnChance", &M::enemySpawnChance)
      .Field("obstacleSpawnChance", &M::obstacleSpawnChance)
      .Private("warningTimer", &M::warningTimer)
      .Private("randomChance", &M::randomChance)
      .Private("transversalObstacleSideChance", &M::transversalObstacleSideChance)
      .Private("enemyType", &M::enemyType)
      .Private("randomObstacle", &M::randomObstacle)
      .Private("enemiesInARow", &M::enemiesInARow)
      .Field("maxEnemiesInARow", &M::maxEnemiesInARow)
      .Private("obsatclesInARow", &M::obsatclesInARow)
      .Field("maxObstaclesInARow", &M::maxObstaclesInARow)
      .Private("coinsInARow", &M::coinsInARow)
      .Field("maxCoinsInARow", &M::maxCoinsInARow)
      .Private("lastSpawn", &M::lastSpawn)
      .Private("spawn", &M::spawn)
      .Private("newObstacle", &M::newObstacle)
      .Private("startBossBattlePossible", &M::startBossBattlePossible)
      .Private("danceBattleGoingOn", &M::danceBattleGoingOn)
      .Private("spawnRandomChanceOnce", &M::spawnRandomChanceOnce)
      .Private("selectRandomObstacleOnce", &M::selectRandomObstacleOnce)
      .Field("gameManager", &M::gameManager)
      .Field("danceMovesPanel", &M::danceMovesPanel)
      .Field("danceMovesManager", &M::danceMovesManager)
      .Private("enemySpawnPosition", &M::enemySpawnPosition)
      .Private("obstacleSpawnPosition", &M::obstacleSpawnPosition)
      .Field("inputManager", &M::inputManager);
  s.Op("SpawnObstacle", &M::SpawnObstacle);
}

// An empty obstacle or enemy list passes; spawning then logs a message instead of creating
// anything. Equal minimum and maximum times pass too.
void MainSpawner::Validate() {
  // The obstacle kind is an index into the templates: all three must be there.
  if (!obstacle.empty() && obstacle.size() != kObstacleKinds)
    throw LoadError("obstacle: needs " + std::to_string(kObstacleKinds) +
                    " templates (kinds 0, 1, 2), has " + std::to_string(obstacle.size()));
  for (size_t i = 0; i < obstacle.size(); ++i)
    if (!obstacle[i]) throw LoadError("obstacle[" + std::to_string(i) + "]: no template");
  for (size_t i = 0; i < Enemies.size(); ++i)
    if (!Enemies[i]) throw LoadError("Enemies[" + std::to_string(i) + "]: no template");
  if (minTimeToSpawn > maxTimeToSpawn)
    throw LoadError("minTimeToSpawn (" + std::to_string(minTimeToSpawn) +
                    ") is above maxTimeToSpawn (" + std::to_string(maxTimeToSpawn) + ")");
}

void MainSpawner::Start() {
  const Input& in = input();
  float x = 0;
  if (const Camera* cam = scene().mainCamera)
    x = cam->ScreenToWorldPoint(
               {static_cast<float>(in.screenWidth()), static_cast<float>(in.screenHeight()), 0})
            .x;
  else
    log().Write("MainSpawner on \"" + gameObject().name +
                "\": the scene has no main camera; coin columns all come at x = 0");
  // One unit is kept free at each edge: a right edge at x = 3 gives limits of 2 and -2. The left
  // limit mirrors the right one, so this relies on a camera centred on x = 0.
  rightLimit = x - 1;
  leftLimit = 1 - x;
}

void MainSpawner::Update() {
  const bool running = gameManager && gameManager->gameStarted;
  // A missing dance manager counts as no battle, while a missing game manager stops spawning
  // altogether.
  const bool battle = danceMovesManager && danceMovesManager->danceBattleStarted;
  if (running && !battle && !gameManager->boss) GeneralSpawnManager();
  CheckForEnemiesOnScene();
}

// Only queues: the warning and the launch follow in later GeneralSpawnManager calls. Calling it
// again while an obstacle is queued changes nothing.
void MainSpawner::SpawnObstacle() {
  newObstacle = true;
}

float MainSpawner::HeroineX() const {
  return inputManager && inputManager->nubi ? inputManager->nubi->position().x : 0.f;
}

// Used both to show and to hide the sign, so its answer must not change while an obstacle is
// queued. The result can be null, and callers check for that.
GameObject* MainSpawner::WarningOfQueuedKind() const {
  if (randomObstacle == 1)
    return transversalObstacleSideChance < 0.5f ? newObstacleWarningLeft.get()
                                                : newObstacleWarningRight.get();
  return newObstacleWarning.get();
}

void MainSpawner::GeneralSpawnManager() {
  const float dt = time().deltaTime;
  // Keeps running during a warning, so that second counts towards the next wait: if the wait drawn
  // after the launch is shorter, the next draw comes in the same frame.
  spawnTimer += dt;
  const bool tutorialObstacleDone = gameManager && gameManager->tutorialFirstObstacleSpawned;

  if (newObstacle) {
    warningTimer += dt;
    if (tutorialObstacleDone) {
      // The kind and side are fixed once per queued obstacle; redrawing them each frame would make
      // the signs flicker and part them from what arrives.
      if (!selectRandomObstacleOnce) {
        randomObstacle = random().Range(0, kObstacleKinds);
        if (randomObstacle == 1) transversalObstacleSideChance = random().Range(0.f, 1.f);
        selectRandomObstacleOnce = true;
      }
      switch (randomObstacle) {
        case 1: {
          // The same 0.5 split as in WarningOfQueuedKind, so the sign and the obstacle are on the
          // same side.
          const float x = transversalObstacleSideChance < 0.5f ? -kSideObstacleX : kSideObstacleX;
          obstacleSpawnPosition = {x, kSpawnY, 0};
          break;
        }
        // Recomputed each frame, so the last one before the launch decides: with the heroine at x
        // = 2 the obstacle comes between 1 and 3.
        case 2:
          // Follows the heroine while the warning shows: she cannot simply wait it out.
          obstacleSpawnPosition = {HeroineX() + random().Range(-1.f, 1.f), kSpawnY, 0};
          break;
        default:
          obstacleSpawnPosition = {0, kSpawnY, 0};
          break;
      }
      if (GameObject* w = WarningOfQueuedKind()) w->SetActive(true);
    }
    if (warningTimer > kWarningSeconds) {
      if (GameObject* w = WarningOfQueuedKind()) w->SetActive(false);
      // The kind may not fit the list, which is allowed to be empty. The queue is cleared below in
      // either case, so a missing template cannot block later spawns.
      if (randomObstacle >= 0 && static_cast<size_t>(randomObstacle) < obstacle.size() &&
          obstacle[static_cast<size_t>(randomObstacle)])
        scene().Instantiate(*obstacle[static_cast<size_t>(randomObstacle)], obstacleSpawnPosition);
      else
        log().Write("MainSpawner on \"" + gameObject().name + "\": no obstacle template for kind " +
                    std::to_string(randomObstacle));
      warningTimer = 0;
      newObstacle = false;
      selectRandomObstacleOnce = false;
    }
  }

  // Arms the next wait, but not while an obstacle is queued. After a launch this happens in the
  // same call, because newObstacle has just been cleared.
  if (!spawn && !newObstacle) {
    spawn = true;
    nextSpawnIn = random().Range(minTimeToSpawn, maxTimeToSpawn);
  }

  if (!(spawnTimer > nextSpawnIn && spawn)) return;

  if (!spawnRandomChanceOnce) {
    randomChance = random().value();
    spawnRandomChanceOnce = true;
  }
  const float r = randomChance;

  // The two chances are thresholds on one draw, not separate odds: with 0.5 and 0.8, a draw of 0.6
  // means an obstacle, and coins are left with the top 0.2.
  if (r < enemySpawnChance) {
    if (enemiesInARow < maxEnemiesInARow) {
      SpawnEnemies();
      // The counter holds repeats after the first. With a maximum of 2, an enemy spawned after
      // another kind sets 0, the next two make it 1 and 2, and the fourth draw in a row is
      // refused.
      if (lastSpawn == kEnemy) {
        ++enemiesInARow;
      } else {
        lastSpawn = kEnemy;
        enemiesInARow = 0;
      }
    } else {
      // Enough enemies: a pause, then an obstacle for a change.
      enemiesInARow = 0;
      // Before the tutorial's first obstacle this draw yields nothing but another wait.
      if (tutorialObstacleDone) newObstacle = true;
    }
  } else if (r < obstacleSpawnChance && !newObstacle) {
    if (gameManager && !gameManager->tutorialCompleted && gameManager->tutorialPhase == 1)
      gameManager->tutorialObstacle = true;
    if (obsatclesInARow < maxObstaclesInARow) {
      newObstacle = true;
      if (lastSpawn == kObstacle) {
        ++obsatclesInARow;
      } else {
        lastSpawn = kObstacle;
        obsatclesInARow = 0;
      }
    } else {
      // Too many obstacles: an enemy takes this one's place, without touching lastSpawn or the
      // enemy counter.
      SpawnEnemies();
      obsatclesInARow = 0;
    }
  } else {
    if (coinsInARow < maxCoinsInARow) {
      SpawnCoins();
      if (lastSpawn == kCoins) {
        ++coinsInARow;
      } else {
        lastSpawn = kCoins;
        coinsInARow = 0;
      }
    } else {
      coinsInARow = 0;
      newObstacle = true;
    }
  }

  // Closes this decision; the next call draws a new wait unless an obstacle was queued.
  spawn = false;
  spawnTimer = 0;
  spawnRandomChanceOnce = false;
}

void MainSpawner::SpawnEnemies() {
  if (Enemies.empty()) {
    log().Write("MainSpawner on \"" + gameObject().name + "\": no enemy templates to spawn");
    return;
  }
  // Used as an index below, so this relies on the integer Range leaving out its upper bound.
  enemyType = random().Range(0, static_cast<int>(Enemies.size()));
  const float r = random().Range(-1.f, 1.f);
  // Until the tutorial's first dance move is done, enemies appear at whatever position the field
  // already holds.
  if (gameManager && gameManager->tutorialFirstDanceMovePerformed)
    enemySpawnPosition = {HeroineX() + r, kSpawnY, 0};
  if (const GameObject* t = Enemies[static_cast<size_t>(enemyType)].get())
    scene().Instantiate(*t, enemySpawnPosition);
}

void MainSpawner::SpawnCoins() {
  const bool fox = danceMovesPanel && danceMovesPanel->danceMoveIDSlot1 == kFoxMove;
  const int n = fox ? random().Range(3, 10) : random().Range(1, 6);
  const float x = random().Range(rightLimit, leftLimit);
  if (!Coins) {
    log().Write("MainSpawner on \"" + gameObject().name + "\": no coin template to spawn");
    return;
  }
  // The column hangs downwards one unit apart, so three coins stand at y = -7.2, -8.2 and -9.2 and
  // share one x.
  for (int i = 0; i < n; ++i)
    scene().Instantiate(*Coins, Vec3{x, kSpawnY - static_cast<float>(i), 0});
}

// Coins do not count as an obstruction. Update calls this after the spawn step, so an obstacle
// queued in the same frame already holds the boss back.
void MainSpawner::CheckForEnemiesOnScene() {
  const Scene& s = scene();
  const bool anyoneThere = s.AnyObjectOfType<EnemyBehaivior>() ||
                           s.AnyObjectOfType<ObstacleBehavior>() ||
                           s.AnyObjectOfType<DiagonalEnemyBehavior>();
  startBossBattlePossible = !anyoneThere && !newObstacle && !danceBattleGoingOn;
}

GROOVE_COMPONENT(MainSpawner)

}  // namespace groove
