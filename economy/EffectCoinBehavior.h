// One decoration coin of the store's coin burst: it rises at its own speed
// and fades out frame by frame. The last coin of a burst lets the store
// window close again.
#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace groove {

class Rigidbody2D;
class SpriteRenderer;
class StoresUIManagement;

class EffectCoinBehavior final : public Component {
 public:
  static void Describe(Schema<EffectCoinBehavior>& s);

  static constexpr float kMinSpeed = 4, kMaxSpeed = 8;
  static constexpr float kFadePerFrame = 0.02f;
  static constexpr float kGoneAlpha = 0.01f;

  Ref<Rigidbody2D> rb;
  Ref<StoresUIManagement> storesUIManagement;
  float speed = 0;
  bool last = false;
  Ref<SpriteRenderer> coinSpriteRenderer;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnBecameInvisible() override;

 private:
  void Leave();
  Color coinColor;
  bool gone_ = false;
};

}  // namespace groove
