// The rhythm prototype's heroine: a relative drag between screen limits once
// the play button was pressed, and the one-unit rolls that dance-move
// buttons start.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"
#include "engine/platform/Touch.h"

namespace groove {

class Animator;

class NubiControllerMobile final : public Component {
 public:
  static void Describe(Schema<NubiControllerMobile>& s);

  // A roll moves this far per frame, whatever the frame time.
  static constexpr float kRollStep = 0.1f;
  // The heroine's depth once a limit has put her back.
  static constexpr float kLimitDepth = -0.4f;

  Ref<GameObject> nubi;
  Ref<Animator> nubiAnimator;  // integer parameter "Test": 0 falling, else a pose
  Touch touch;                 // the first touch of the current frame
  float rightLimit = 0;        // computed when the object is created
  float leftLimit = 0;
  float movementSpeed = 1;
  float conditionalPosition = 0;  // the x at which the running roll stops
  bool startGame = false;
  bool rollR = false;
  bool rollL = false;

  void Awake() override;
  void Start() override;
  void Update() override;

  void Gestures();
  void MoveNubi();
  void Roll();

  // Starts a roll of one unit to the right (direction 1) or the left (-1).
  // The target is kept within the limits: a target beyond one could never be
  // reached, since the limits put her back every frame, and the roll would
  // run for ever and keep her out of the drag.
  void StartRoll(int direction);

 private:
  Vec3 ScreenToWorld(Vec2 screen) const;

  Vec2 newTouchPosition;
  Vec2 newTouchPositionConverted;  // the drag anchor in the world
  Vec2 oldTouchPosition;
  Vec2 oldTouchPositionConverted;
  Vec2 nubiPosition;  // where the heroine stood when the touch began
  Vec3 nubiPosition2;
};

}  // namespace groove
