// The standalone spawners' shared step.
#include "freefall/StandaloneSpawn.h"

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"

namespace groove {

namespace {
// One unit of room between a spawned thing's centre and the screen's edge.
constexpr float kEdgeMargin = 1;
}  // namespace

// Derives the horizontal spawn range from the camera and runs a spawn cycle on fields the caller
// owns: draw a delay, wait until the caller's timer exceeds it, spawn, reset. No state is kept
// here, so a spawner must pass the same fields on every call.
void StandaloneSpawn::Limits(const Scene& scene, int screenWidth, int screenHeight,
                             float& rightLimit, float& leftLimit) {
  float x = 0;
  if (const Camera* cam = scene.mainCamera)
    x = cam->ScreenToWorldPoint(
               {static_cast<float>(screenWidth), static_cast<float>(screenHeight), 0})
            .x;
  rightLimit = x - kEdgeMargin;
  // Mirrors the right limit around x = 0: a screen edge at 3 gives limits of -2 and 2.
  leftLimit = kEdgeMargin - x;
}

void StandaloneSpawn::Step(Scene& scene, Random& random,
                           const std::vector<Ref<GameObject>>& templates, float minTime,
                           float maxTime, float leftLimit, float rightLimit, float& spawnTimer,
                           float& nextSpawnIn, bool& spawn, int& index) {
  if (!spawn) {
    spawn = true;
    nextSpawnIn = random.Range(minTime, maxTime);
  }
  if (!(nextSpawnIn < spawnTimer) || templates.empty()) return;
  index = random.Range(0, static_cast<int>(templates.size()));
  const float x = random.Range(leftLimit, rightLimit);
  if (const GameObject* t = templates[static_cast<size_t>(index)].get())
    scene.Instantiate(*t, {x, kSpawnY, 0}, 0);
  // Reset even when the drawn template is null, so an empty slot costs a full delay instead of a
  // retry next frame.
  spawnTimer = 0;
  spawn = false;
}

}  // namespace groove
