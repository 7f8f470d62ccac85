// Spawner state and its registration.
#include "freefall/MainSpawner.h"

namespace groove {

void MainSpawner::Describe(Schema<MainSpawner>& s) {
  s.Field("newObstacleWarning", &MainSpawner::newObstacleWarning)
      .Field("newObstacleWarningLeft", &MainSpawner::newObstacleWarningLeft)
      .Field("newObstacleWarningRight", &MainSpawner::newObstacleWarningRight)
      .Private("enemiesInARow", &MainSpawner::enemiesInARow)
      .Private("obsatclesInARow", &MainSpawner::obsatclesInARow)
      .Private("coinsInARow", &MainSpawner::coinsInARow)
      .Private("newObstacle", &MainSpawner::newObstacle);
}

GROOVE_COMPONENT(MainSpawner)

}  // namespace groove
