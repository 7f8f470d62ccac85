// Free-fall movement, the drill and the dance-mode swipe words.
#include "freefall/InputManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "dance/DanceMovesManager.h"
#include "dance/DanceMovesPanel.h"
#include "engine/anim/Animator.h"
#include "engine/core/FloatText.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "freefall/MainSpawner.h"
#include "run/MyGameManager.h"

namespace groove {

namespace {

// Travel per frame that counts as a free-fall gesture: a few pixels for
// every 240 (wide) or 426 (high) pixels of screen, so it grows with the
// phone. Integer division on purpose: tiny screens get a threshold of 0.
constexpr int kPixelsPerHStep = 240;
constexpr int kHStep = 3;
constexpr int kPixelsPerVStep = 426;
constexpr int kVStep = 6;

// The heroine keeps one world unit between herself and each screen edge.
constexpr float kEdgeMargin = 1;

// The drill runs the world this much faster than the default.
constexpr float kDrillTimeScaleBoost = 2;

// "<word> because the value was:<value>", the value in the shortest form
// that reads back the same, made on the stack: a swipe in a battle writes two.
void LogSwipeReading(Log& log, const char* word, float value) {
  char line[32 + FloatText::kMaxLength];  // the words are "up", "down", "left", "right", "none"
  const size_t n = static_cast<size_t>(
      std::max(0, std::snprintf(line, 32, "%.8s because the value was:", word)));
  log.Write(std::string_view(line, n + FloatText::Write(line + n, value)));
}

bool IsGestureWord(const std::string& w) {
  return w == "up" || w == "down" || w == "left" || w == "right";
}

}  // namespace

// The runner may set it to replay a frame: {"fingerId": 0, "position": [x, y], "phase": "moved"}.
void InputManager::TouchRecord::ReadJson(const Json& j, TouchRecord& out, LoadContext& ctx) {
  if (!j.is_object()) throw LoadError("a touch is {\"fingerId\", \"position\", \"phase\"}");
  TouchRecord t;
  if (j.contains("fingerId")) ValueCodec<int>::Read(j["fingerId"], t.fingerId, ctx);
  if (j.contains("position")) ValueCodec<Vec2>::Read(j["position"], t.position, ctx);
  if (j.contains("phase")) {
    const std::string p = j["phase"].is_string() ? j["phase"].get<std::string>() : "";
    bool known = false;
    for (TouchPhase ph : {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Stationary,
                          TouchPhase::Ended, TouchPhase::Canceled})
      if (p == TouchPhaseName(ph)) {
        t.phase = ph;
        known = true;
      }
    if (!known) throw LoadError("unknown touch phase \"" + p + "\"");
  }
  out = t;
}

Json InputManager::TouchRecord::ToJson() const {
  return Json{{"fingerId", fingerId},
              {"position", Json::array({position.x, position.y})},
              {"phase", TouchPhaseName(phase)}};
}

void InputManager::Describe(Schema<InputManager>& s) {
  using I = InputManager;
  s.Field("nubi", &I::nubi)
      .Private("touch", &I::touch)
      .Private("oldTouchPosition", &I::oldTouchPosition)
      .Private("oldTouchPositionConverted", &I::oldTouchPositionConverted)
      .Private("newTouchPosition", &I::newTouchPosition)
      .Private("newTouchPositionConverted", &I::newTouchPositionConverted)
      .Private("nubiPosition", &I::nubiPosition)
      .Private("nubiPosition2", &I::nubiPosition2)
      .Private("gestureSensibilityH", &I::gestureSensibilityH)
      .Private("gestureSensibilityV", &I::gestureSensibilityV)
      .Field("movementSpeed", &I::movementSpeed)
      .Private("rightLimit", &I::rightLimit)
      .Private("leftLimit", &I::leftLimit)
      .Field("currentGestureH", &I::currentGestureH)
      .Field("currentGestureV", &I::currentGestureV)
      .Field("gameManager", &I::gameManager)
      .Private("drillActive", &I::drillActive)
      .Private("canSwitchAnimation", &I::canSwitchAnimation)
      .Field("playerAnimator", &I::playerAnimator)
      .Field("danceMovesManager", &I::danceMovesManager)
      .Field("spawner", &I::spawner)
      .Private("startPos", &I::startPos)
      .Private("direction", &I::direction)
      .Private("gestureMade", &I::gestureMade)
      .Field("danceModeGestureH", &I::danceModeGestureH)
      .Field("danceModeGestureV", &I::danceModeGestureV)
      .Private("currentZephPosition", &I::currentZephPosition)
      .Private("consistentDrag", &I::consistentDrag);
  s.Op("ChangeControlSettings", &I::ChangeControlSettings)
      .Op("StoryRewardTapManagement", &I::StoryRewardTapManagement);
}

void InputManager::Validate() {
  // A word set by the scene would act as a gesture before any finger moved.
  const std::pair<const char*, const std::string*> words[] = {
      {"currentGestureH", &currentGestureH},
      {"currentGestureV", &currentGestureV},
      {"danceModeGestureH", &danceModeGestureH},
      {"danceModeGestureV", &danceModeGestureV}};
  for (const auto& [name, word] : words)
    if (IsGestureWord(*word))
      throw LoadError(std::string(name) + ": starts as the gesture \"" + *word +
                      "\"; use \"\" or \"none\"");
}

void InputManager::Awake() {
  const Input& in = input();
  if (!scene().mainCamera)
    log().Write("InputManager on \"" + gameObject().name +
                "\": the scene has no main camera; the heroine cannot move sideways");
  const float x =
      ScreenToWorld({static_cast<float>(in.screenWidth()), static_cast<float>(in.screenHeight())})
          .x;
  rightLimit = x - kEdgeMargin;
  leftLimit = kEdgeMargin - x;
  gestureSensibilityH = static_cast<float>(in.screenWidth() / kPixelsPerHStep * kHStep);
  consistentDrag = true;
  gestureSensibilityV = static_cast<float>(in.screenHeight() / kPixelsPerVStep * kVStep);
}

Vec3 InputManager::ScreenToWorld(Vec2 screen) const {
  // Without a camera (reported at set-up) everything maps to the centre.
  if (const Camera* cam = scene().mainCamera)
    return cam->ScreenToWorldPoint({screen.x, screen.y, 0});
  return {0, 0, 0};
}

bool InputManager::DanceBattleStarted() const {
  return danceMovesManager && danceMovesManager->danceBattleStarted;
}

void InputManager::Update() {
  if (DanceBattleStarted() && danceMovesManager->activateDanceMove) {
    DanceModeGestures();
    return;
  }
  // Out of the gesture phase: a finger still down when it begins is not
  // measured (see DanceModeGestures).
  fingerBeganInGesturePhase_ = false;
  if (!DanceBattleStarted()) {
    Gestures();
    MoveNubi();
  }
}

void InputManager::Gestures() {
  if (input().touchCount() == 0) return;
  static_cast<Touch&>(touch) = input().GetTouch(0);
  const Vec2 p = touch.position;

  if (touch.phase == TouchPhase::Began) {
    newTouchPosition = p;
    if (consistentDrag) {
      if (nubi) nubiPosition = nubi->position().xy();
      newTouchPositionConverted = ScreenToWorld(p).xy();
    }
  }

  if (touch.phase == TouchPhase::Moved) {
    oldTouchPosition = p;
    const float dx = p.x - newTouchPosition.x;
    if (std::fabs(dx) > gestureSensibilityH || consistentDrag) {
      if (consistentDrag) {
        const bool running = gameManager && gameManager->gameStarted;
        // A heroine already past a limit is only clamped (MoveNubi), not dragged.
        if (running && nubi && nubi->position().x >= leftLimit &&
            nubi->position().x <= rightLimit) {
          oldTouchPositionConverted = ScreenToWorld(p).xy();
          const float newX =
              nubiPosition.x +
              (oldTouchPositionConverted.x - newTouchPositionConverted.x) * movementSpeed;
          nubiPosition2 = {newX, nubiPosition.y};
          nubi->SetPosition({newX, nubiPosition.y, 0});
        }
      } else if (dx > 0) {
        currentGestureH = "right";
      } else if (dx < 0) {
        currentGestureH = "left";
      }
    }
    const float dy = p.y - newTouchPosition.y;
    if (std::fabs(dy) > gestureSensibilityV) currentGestureV = dy > 0 ? "up" : "down";
  }

  newTouchPosition = p;

  if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Stationary) {
    currentGestureH = "none";
    currentGestureV = "none";
  }
}

void InputManager::MoveNubi() {
  if (!gameManager || !gameManager->gameStarted || !nubi) return;
  GameObject& heroine = *nubi;

  if (consistentDrag) {
    Vec3 at = heroine.position();
    if (at.x > rightLimit) heroine.SetPosition({rightLimit, at.y, 0});
    at = heroine.position();
    if (at.x < leftLimit) heroine.SetPosition({leftLimit, at.y, 0});
  } else {
    // A fixed step per frame: the swipe feels the same at any time scale.
    Vec3 at = heroine.position();
    if (currentGestureH == "right" && at.x < rightLimit)
      heroine.SetPosition({at.x + movementSpeed, at.y, at.z});
    at = heroine.position();
    if (currentGestureH == "left" && at.x > leftLimit)
      heroine.SetPosition({at.x - movementSpeed, at.y, at.z});
  }

  // The drill only makes sense while there is something to smash.
  const bool clearScreen = !spawner || spawner->startBossBattlePossible;
  if (currentGestureV == "down" && !DanceBattleStarted() && !clearScreen) {
    drillActive = true;
    const int move =
        gameManager->danceMovesPanel ? gameManager->danceMovesPanel->danceMoveIDSlot1 : 0;
    const char* state = move == 1   ? "Falling Fast Fox"
                        : move == 2 ? "Falling Fast Break"
                        : move == 3 ? "Falling Fast Secret"
                                    : "Falling Fast";
    if (playerAnimator) playerAnimator->Play(state);
    time().timeScale = gameManager->defaultTimeScale + kDrillTimeScaleBoost;
  }
}

void InputManager::DanceModeGestures() {
  if (input().touchCount() == 0) return;
  const Touch& t = input().GetTouch(0);
  // Only a touch that began in the gesture phase is a gesture. A finger that
  // was already down (dragged onto the enemy and held through the intro)
  // has no start point of its own here, and lifting it is no swipe.
  if (t.phase == TouchPhase::Began) {
    fingerBeganInGesturePhase_ = true;
  } else if (!fingerBeganInGesturePhase_) {
    return;
  }
  switch (t.phase) {
    case TouchPhase::Ended:
      gestureMade = true;
      fingerBeganInGesturePhase_ = false;
      break;
    case TouchPhase::Moved:
      direction = t.position - startPos;
      break;
    case TouchPhase::Began:
      gestureMade = false;
      startPos = t.position;
      direction = {0, 0};
      break;
    case TouchPhase::Canceled:
      fingerBeganInGesturePhase_ = false;
      break;
    case TouchPhase::Stationary:
      break;
  }
  if (!gestureMade) return;

  gestureMade = false;
  danceModeGestureH = "none";
  danceModeGestureV = "none";

  const char* h = direction.x > kDanceSwipePixels    ? "right"
                  : direction.x < -kDanceSwipePixels ? "left"
                                                     : "none";
  danceModeGestureH = h;
  LogSwipeReading(log(), h, direction.x);

  const char* v = direction.y < -kDanceSwipePixels  ? "down"
                  : direction.y > kDanceSwipePixels ? "up"
                                                    : "none";
  danceModeGestureV = v;
  LogSwipeReading(log(), v, direction.y);
}

void InputManager::ChangeControlSettings() {
  consistentDrag = !consistentDrag;
}

void InputManager::StoryRewardTapManagement() {
  if (input().touchCount() == 0) return;
  if (canSwitchAnimation && input().GetTouch(0).phase == TouchPhase::Began && gameManager) {
    gameManager->nextStoryAnimation = true;
    if (gameManager->storyHandIcon) gameManager->storyHandIcon->SetActive(false);
  }
}

GROOVE_COMPONENT(InputManager)

}  // namespace groove
