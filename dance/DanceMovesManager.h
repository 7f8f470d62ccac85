// The dance move catalogue and the battle state. For now only the state the
// run flow reads and resets; the battle itself comes with the dance work.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"

namespace groove {

class DanceMovesManager : public Component {
 public:
  static void Describe(Schema<DanceMovesManager>& s);

  // Owned moves by id; the basic move is owned from the first start.
  std::vector<bool> danceMovesAquired{true, false, false, false};
  bool bossDanceBattleFinished = false;
  bool activateDanceMove = false;
  bool danceBattleStarted = false;
  float timeToPerformDanceMove = 1.5f;  // seconds per gesture
  Ref<GameObject> message;
};

}  // namespace groove
