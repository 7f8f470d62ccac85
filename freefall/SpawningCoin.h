// A coin of the fall: rises with the run's speed and, once the heroine or
// her shield touches it, flies to the coin counter's icon.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace groove {

class MyGameManager;
class Rigidbody2D;

class SpawningCoin final : public Component {
 public:
  // World units per second of scaled time on the way to the icon.
  static constexpr float kFlightSpeed = 120;

  static void Describe(Schema<SpawningCoin>& s);

  Ref<Rigidbody2D> rb;
  float speed = 0;
  Ref<MyGameManager> gameManager;
  bool collected = false;
  Ref<GameObject> coinCollector;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnBecameInvisible() override;
};

}  // namespace groove
