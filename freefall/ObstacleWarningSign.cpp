// Places the shared warning sign and picks its sprite by the queued kind.
#include "freefall/ObstacleWarningSign.h"

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "freefall/InputManager.h"
#include "freefall/MainSpawner.h"
#include "run/MyGameManager.h"

namespace groove {

namespace {
constexpr int kFollowingKind = 2;
}

void ObstacleWarningSign::Describe(Schema<ObstacleWarningSign>& s) {
  using W = ObstacleWarningSign;
  s.Field("spawner", &W::spawner)
      .Field("sign", &W::sign)
      .Field("straightSprite", &W::straightSprite)
      .Field("followSprite", &W::followSprite)
      .Field("middleX", &W::middleX);
}

void ObstacleWarningSign::OnEnable() {
  Update();
}

void ObstacleWarningSign::Update() {
  if (!spawner) return;
  // During the drill lesson the sign is the lesson's and the obstacle comes
  // in the middle, whatever kind the spawner still holds.
  const bool lessonsOver =
      spawner->gameManager && spawner->gameManager->tutorialFirstObstacleSpawned;
  const bool follows = lessonsOver && spawner->randomObstacle == kFollowingKind;
  Vec3 at = gameObject().position();
  at.x = middleX;
  if (follows && spawner->inputManager && spawner->inputManager->nubi)
    at.x = spawner->inputManager->nubi->position().x;
  gameObject().SetPosition(at);
  const Sprite& wanted = follows ? followSprite : straightSprite;
  if (sign && !wanted.empty() && !(sign->sprite == wanted)) sign->sprite = wanted;
}

GROOVE_COMPONENT(ObstacleWarningSign)

}  // namespace groove
