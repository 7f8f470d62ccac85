// Fills the fall with enemies, obstacles behind warnings and coin columns.
// For now only the state the run flow resets at a death; the spawning itself
// comes with the free-fall work.
#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"

namespace groove {

class MainSpawner : public Component {
 public:
  static void Describe(Schema<MainSpawner>& s);

  Ref<GameObject> newObstacleWarning;
  Ref<GameObject> newObstacleWarningLeft;
  Ref<GameObject> newObstacleWarningRight;
  int enemiesInARow = 0;
  int obsatclesInARow = 0;
  int coinsInARow = 0;
  bool newObstacle = false;
};

}  // namespace groove
