// The shield a won break-dance or secret battle raises around the heroine:
// for a few seconds she ignores every contact while the shield smashes
// enemies and obstacles and still gathers fall coins; it fades out over its
// last two seconds.
#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace groove {

class Collider2D;
class DanceMovesManager;
class MyGameManager;
class PlayerScript;
class SpriteRenderer;

class BreakDanceShieldBehaivior : public Component {
 public:
  static constexpr float kSecretSeconds = 8;
  static constexpr float kBreakSeconds = 5;
  static constexpr float kFadeSeconds = 2;
  static constexpr float kFadeStep = 0.01f;  // alpha per frame

  static void Describe(Schema<BreakDanceShieldBehaivior>& s);

  Ref<DanceMovesManager> danceMovesManager;
  Ref<MyGameManager> gameManager;
  Ref<PlayerScript> playerScript;
  Ref<SpriteRenderer> spriteRenderer;
  Color color;
  float timer = 0;
  float durationTime = 0;

  void OnEnable() override;
  void Update() override;
  void OnTriggerEnter2D(Collider2D& other) override;
};

}  // namespace groove
