// Turns the first finger on the screen into the heroine's sideways movement
// and the drill dive during the fall, and into dance-mode gesture words while
// a dance battle waits for a swipe.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"
#include "engine/platform/Touch.h"

namespace groove {

class Animator;
class DanceMovesManager;
class MainSpawner;
class MyGameManager;

class InputManager final : public Component {
 public:
  // The first touch of a frame as the fall last saw it; private state that
  // the runner prints (and may set to replay a frame).
  struct TouchRecord : Touch {
    static constexpr const char* kTypeName = "touch";
    static constexpr bool kHasRefs = false;
    static void ReadJson(const Json& j, TouchRecord& out, LoadContext& ctx);
    Json ToJson() const;
    void Remap(const CloneMap&) {}
  };

  // Dance-mode swipes count from this many screen pixels of travel, whatever
  // the screen, so a battle feels the same on every phone.
  static constexpr float kDanceSwipePixels = 150;

  static void Describe(Schema<InputManager>& s);

  Ref<GameObject> nubi;  // the heroine
  TouchRecord touch;
  Vec2 oldTouchPosition;
  Vec2 oldTouchPositionConverted;
  Vec2 newTouchPosition;
  Vec2 newTouchPositionConverted;
  Vec2 nubiPosition;
  Vec2 nubiPosition2;
  float gestureSensibilityH = 0;
  float gestureSensibilityV = 0;
  float movementSpeed = 1;
  float rightLimit = 0;
  float leftLimit = 0;
  std::string currentGestureH;
  std::string currentGestureV;
  Ref<MyGameManager> gameManager;
  bool drillActive = false;
  bool canSwitchAnimation = false;
  Ref<Animator> playerAnimator;
  Ref<DanceMovesManager> danceMovesManager;
  Ref<MainSpawner> spawner;
  Vec2 startPos;
  Vec2 direction;
  bool gestureMade = false;
  std::string danceModeGestureH;
  std::string danceModeGestureV;
  Vec3 currentZephPosition;
  bool consistentDrag = true;

  void Awake() override;
  void Update() override;
  void Validate() override;

  void ChangeControlSettings();
  void StoryRewardTapManagement();

  // Each frame's steps, public so the tutorial and tests can reason about them.
  void Gestures();
  void MoveNubi();
  void DanceModeGestures();

 private:
  Vec3 ScreenToWorld(Vec2 screen) const;
  bool DanceBattleStarted() const;

  // The first finger went down during the current gesture phase.
  bool fingerBeganInGesturePhase_ = false;
};

}  // namespace groove
