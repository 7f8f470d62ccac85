// The spawn step the two standalone spawners share: a random delay, then a
// random template at a random x below the screen. Each spawner keeps its own
// fields under its own names and hands them in here.
#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace groove {

class Camera;
class Random;
class Scene;

struct StandaloneSpawn {
  // Spawned things appear here, below the visible area, and rise.
  static constexpr float kSpawnY = -7.2f;

  // rightLimit and leftLimit from the top-right corner of the screen.
  static void Limits(const Scene& scene, int screenWidth, int screenHeight, float& rightLimit,
                     float& leftLimit);

  // Steps 3 and 4 of a frame, once the timer has moved on and the tutorial
  // condition holds. An empty template list spawns nothing: there is no
  // index to draw.
  static void Step(Scene& scene, Random& random, const std::vector<Ref<GameObject>>& templates,
                   float minTime, float maxTime, float leftLimit, float rightLimit,
                   float& spawnTimer, float& nextSpawnIn, bool& spawn, int& index);
};

}  // namespace groove
