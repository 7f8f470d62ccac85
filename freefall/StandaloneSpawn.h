// The spawn step the two standalone spawners share: a random delay, then a
// random template at a random x below the screen. Each spawner keeps its own
// fields under its own names (the scenes and digests know them so) and hands
// them in here: what it spawns as a Definition, its timer as a Timer.
#pragma once

#include <span>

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

  // What a spawner spawns and when: read, never changed by a step.
  struct Definition {
    std::span<const Ref<GameObject>> templates;  // one drawn per spawn
    float minTime = 1;  // the delay before a spawn, drawn in [minTime, maxTime]
    float maxTime = 2;
    float leftLimit = 0;  // the x drawn in [leftLimit, rightLimit]
    float rightLimit = 0;
  };
  // The spawner's own fields the step moves on.
  struct Timer {
    float& spawnTimer;   // seconds since the last spawn (the spawner adds the frame's time)
    float& nextSpawnIn;  // the drawn delay, once spawn is set
    bool& spawn;         // a delay is drawn and running
    int& index;          // the template drawn last
  };

  // Steps 3 and 4 of a frame, once the timer has moved on and the tutorial
  // condition holds. An empty template list spawns nothing: there is no
  // index to draw.
  static void Step(Scene& scene, Random& random, const Definition& what, const Timer& timer);
};

}  // namespace groove
