// The dance move catalogue and the battle state. For now only the state the
// run flow reads and resets; the battle itself comes with the dance work.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"

namespace groove {

class DanceMovesManager : public Component {
 public:
  enum class ZephAnimationStates : std::int32_t {
    BattleNotStarted = 0,
    WaitingForGesture = 1,
    Posing = 2,
    FinalPose = 3,
    BossBattle = 4,
  };

  static void Describe(Schema<DanceMovesManager>& s);

  // Owned moves by id; the basic move is owned from the first start.
  std::vector<bool> danceMovesAquired{true, false, false, false};
  bool bossDanceBattleFinished = false;
  bool activateDanceMove = false;
  bool danceBattleStarted = false;
  float timeToPerformDanceMove = 1.5f;  // seconds per gesture
  Ref<GameObject> message;

  // What the heroine's contacts and the shield touch when a battle starts
  // or a shielded enemy is hit.
  bool usingSecretDanceMove = false;
  bool chooseEstablishedOnce = false;
  bool gestureMade = false;
  Ref<GameObject> DanceMovesGesturesPanel;
  Ref<GameObject> youWonPanel;
  std::vector<Ref<GameObject>> UItoHide;
  Vec3 coinStartPosition;
  ZephAnimationStates currentAnimationState = ZephAnimationStates::BattleNotStarted;
  int currentDanceMove = 0;
  int currentDanceMoveGesture = 0;
  Ref<GameObject> enemyToDestroy;

  // The coin payment of a won battle; empty until the rewards are in.
  void Rewards() {}
};

}  // namespace groove
