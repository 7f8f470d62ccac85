// Shield timing, fade and contacts.
#include "freefall/BreakDanceShieldBehaivior.h"

#include <algorithm>

#include "dance/DanceMovesManager.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "freefall/PlayerScript.h"
#include "freefall/SpawningCoin.h"
#include "run/MyGameManager.h"

namespace groove {

void BreakDanceShieldBehaivior::Describe(Schema<BreakDanceShieldBehaivior>& s) {
  using B = BreakDanceShieldBehaivior;
  s.Field("danceMovesManager", &B::danceMovesManager)
      .Field("gameManager", &B::gameManager)
      .Field("playerScript", &B::playerScript)
      .Field("spriteRenderer", &B::spriteRenderer)
      .Private("color", &B::color)
      .Private("timer", &B::timer)
      .Private("durationTime", &B::durationTime);
}

// Runs on each activation, so the same shield object can be raised again: the timer, the length
// and the half-transparent white are all reset here, undoing what the last fade left behind.
void BreakDanceShieldBehaivior::OnEnable() {
  timer = 0;
  // The secret flag is read once here to choose 8 or 5 seconds, so it has to be set before the
  // object is activated.
  const bool secret = danceMovesManager && danceMovesManager->usingSecretDanceMove;
  durationTime = secret ? kSecretSeconds : kBreakSeconds;
  color = {1, 1, 1, 0.5f};
  if (spriteRenderer) spriteRenderer->color = color;
}

void BreakDanceShieldBehaivior::Update() {
  timer += time().deltaTime;
  // With the 5-second shield the fade begins at 3 seconds, with the 8-second one at 6. Alpha drops
  // from 0.5 by 0.01 a frame, so it takes about 50 frames to reach 0.
  if (timer >= durationTime - kFadeSeconds) {
    // Per frame on purpose; held at 0 once gone, as a colour cannot be less.
    color.a = std::max(0.f, color.a - kFadeStep);
    if (spriteRenderer) spriteRenderer->color = color;
  }
  if (timer > durationTime) {
    timer = 0;
    // OnEnable does not raise this flag; this class only lowers it, when the time is up.
    if (playerScript) playerScript->protectedByBreakDanceShield = false;
    // The secret move's dash ends with its shield.
    if (danceMovesManager && danceMovesManager->usingSecretDanceMove && gameManager) {
      gameManager->currentSpeedDifficulty = gameManager->maxDifficultySpeed;
      gameManager->currentParallaxSpeed = gameManager->maxDifficultySpeed;
    }
    gameObject().SetActive(false);
  }
}

void BreakDanceShieldBehaivior::OnTriggerEnter2D(Collider2D& other) {
  GameObject& thing = other.gameObject();
  if (thing.tag == "Enemy") {
    scene().Destroy(&thing);
    if (danceMovesManager) danceMovesManager->Rewards();
  } else if (thing.tag == "Obstacle") {
    scene().Destroy(&thing);
  } else if (thing.tag == "Coin2") {
    // Marking the coin collected is what lets CollectCoin count it at the icon; an unmarked
    // "Coin2" is ignored there.
    if (SpawningCoin* c = thing.GetComponent<SpawningCoin>()) {
      if (c->rb) c->rb->velocity = {0, 0};
      c->collected = true;
    }
  }
}

GROOVE_COMPONENT(BreakDanceShieldBehaivior)

}  // namespace groove
