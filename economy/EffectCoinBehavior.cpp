// A decoration coin's flight and fade.
#include "economy/EffectCoinBehavior.h"

#include "economy/StoresUIManagement.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"

namespace groove {

// Flies one coin upward and fades it until it leaves. Awake picks a random speed and finds the
// store window, Start applies that speed and copies the sprite's colour, and Update then lowers
// the alpha of that copy. Fading out and leaving the view both end in Leave, which destroys the
// object.
void EffectCoinBehavior::Describe(Schema<EffectCoinBehavior>& s) {
  using E = EffectCoinBehavior;
  s.Field("rb", &E::rb)
      .Private("storesUIManagement", &E::storesUIManagement)
      .Private("speed", &E::speed)
      .Private("last", &E::last)
      .Field("coinSpriteRenderer", &E::coinSpriteRenderer)
      .Private("coinColor", &E::coinColor);
}

void EffectCoinBehavior::Awake() {
  speed = random().Range(kMinSpeed, kMaxSpeed);
  storesUIManagement = scene().FindObjectOfType<StoresUIManagement>();
}

void EffectCoinBehavior::Start() {
  if (rb) rb->velocity = {0, speed};
  if (coinSpriteRenderer) coinColor = coinSpriteRenderer->color;
}

void EffectCoinBehavior::Update() {
  // Frames, not seconds: a coin lives about 50 frames.
  if (coinColor.a > kGoneAlpha) {
    // From alpha 1, fifty steps of 0.02 bring it to about 0, under the 0.01 threshold, so the next
    // Update calls Leave. The threshold is half a step, which absorbs float rounding.
    coinColor.a -= kFadePerFrame;
    if (coinSpriteRenderer) coinSpriteRenderer->color = coinColor;
    return;
  }
  Leave();
}

void EffectCoinBehavior::OnBecameInvisible() {
  Leave();
}

void EffectCoinBehavior::Leave() {
  if (gone_) return;  // faded and out of view in one frame: released once
  gone_ = true;
  if (last && storesUIManagement) storesUIManagement->cannotExit = false;
  scene().Destroy(&gameObject());
}

GROOVE_COMPONENT(EffectCoinBehavior)

}  // namespace groove
