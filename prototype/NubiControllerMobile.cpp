// Drag, limits and rolls of the rhythm prototype.
#include "prototype/NubiControllerMobile.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/FloatMath.h"
#include "engine/core/FloatText.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"

namespace groove {

namespace {
// Degrees to radians, to the precision the limit was tuned with.
constexpr float kDegToRad = 0.017453292f;
// The view's width from the field of view: the scene's camera angle is
// chosen so that this gives the visible half-width in world units.
constexpr float kViewDistance = 2000;
// The heroine keeps one unit from the right edge.
constexpr float kEdgeMargin = 1;
}  // namespace

void NubiControllerMobile::Describe(Schema<NubiControllerMobile>& s) {
  using N = NubiControllerMobile;
  s.Field("nubi", &N::nubi)
      .Field("nubiAnimator", &N::nubiAnimator)
      .Private("newTouchPosition", &N::newTouchPosition)
      .Private("newTouchPositionConverted", &N::newTouchPositionConverted)
      .Private("oldTouchPosition", &N::oldTouchPosition)
      .Private("oldTouchPositionConverted", &N::oldTouchPositionConverted)
      .Private("nubiPosition", &N::nubiPosition)
      .Private("nubiPosition2", &N::nubiPosition2)
      .Private("rightLimit", &N::rightLimit)
      .Field("leftLimit", &N::leftLimit)
      .Field("movementSpeed", &N::movementSpeed)
      .Private("conditionalPosition", &N::conditionalPosition)
      .Private("startGame", &N::startGame)
      .Private("rollR", &N::rollR)
      .Private("rollL", &N::rollL);
}

void NubiControllerMobile::Awake() {
  const Camera* cam = scene().mainCamera;
  if (!cam) {
    log().Write("NubiControllerMobile on \"" + gameObject().name +
                "\": the scene has no main camera; the heroine has no room to move");
    rightLimit = leftLimit;
    return;
  }
  const float width = Tan(cam->fieldOfView * 0.5f * kDegToRad) * kViewDistance * cam->aspect();
  log().Write(FloatText::Shortest(width));
  rightLimit = width - kEdgeMargin;
}

void NubiControllerMobile::Start() {
  startGame = false;
}

void NubiControllerMobile::Update() {
  if (startGame) {
    Gestures();
    MoveNubi();
  }
  Roll();
}

Vec3 NubiControllerMobile::ScreenToWorld(Vec2 screen) const {
  if (const Camera* cam = scene().mainCamera)
    return cam->ScreenToWorldPoint({screen.x, screen.y, 0});
  return {0, 0, 0};
}

void NubiControllerMobile::Gestures() {
  if (input().touchCount() == 0 || !nubi) return;
  touch = input().GetTouch(0);
  GameObject& heroine = *nubi;

  if (touch.phase == TouchPhase::Began) {
    newTouchPosition = touch.position;
    nubiPosition = heroine.position().xy();
    newTouchPositionConverted = ScreenToWorld(newTouchPosition).xy();
  }

  if (touch.phase == TouchPhase::Moved) {
    oldTouchPosition = touch.position;
    // Outside the limits the drag waits until MoveNubi has put her back.
    const float x = heroine.position().x;
    if (x >= leftLimit && x <= rightLimit) {
      oldTouchPositionConverted = ScreenToWorld(oldTouchPosition).xy();
      nubiPosition2 = {
          nubiPosition.x +
              (oldTouchPositionConverted.x - newTouchPositionConverted.x) * movementSpeed,
          nubiPosition.y, 0};
      heroine.SetPosition(nubiPosition2);
    }
  }

  newTouchPosition = touch.position;
}

void NubiControllerMobile::MoveNubi() {
  if (!nubi) return;
  GameObject& heroine = *nubi;
  if (heroine.position().x > rightLimit)
    heroine.SetPosition({rightLimit, heroine.position().y, kLimitDepth});
  if (heroine.position().x < leftLimit)
    heroine.SetPosition({leftLimit, heroine.position().y, kLimitDepth});
}

void NubiControllerMobile::Roll() {
  if (!nubi) return;
  GameObject& heroine = *nubi;
  if (rollR) {
    const Vec3 at = heroine.position();
    if (at.x < conditionalPosition)
      heroine.SetPosition({at.x + kRollStep, at.y, at.z});
    else
      rollR = false;
  }
  if (rollL) {
    const Vec3 at = heroine.position();
    if (at.x > conditionalPosition)
      heroine.SetPosition({at.x - kRollStep, at.y, at.z});
    else
      rollL = false;
  }
}

void NubiControllerMobile::StartRoll(int direction) {
  if (!nubi) return;
  const float target = nubi->position().x + (direction > 0 ? 1.f : -1.f);
  // The larger bound wins when the limits cross (no room at all): the roll
  // then ends at once wherever she stands or one step later.
  conditionalPosition = std::min(std::max(target, leftLimit), std::max(leftLimit, rightLimit));
  if (direction > 0)
    rollR = true;
  else
    rollL = true;
}

GROOVE_COMPONENT(NubiControllerMobile)

}  // namespace groove
