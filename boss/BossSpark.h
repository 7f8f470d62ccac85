// The spark that opens a constraint attack: its animation charges the boss's
// middle part and lights its lightning, then grips the heroine and starts the
// boss dance battle.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"

namespace groove {

class BossBrain;
class SpriteRenderer;

class BossSpark final : public Component {
 public:
  static void Describe(Schema<BossSpark>& s);

  std::vector<Ref<GameObject>> lightnings;
  std::vector<Sprite> middleBossSprites;  // 0 the calm look, 1 the charged one
  Ref<SpriteRenderer> middleBoss;
  Ref<BossBrain> bossBrain;

  void Validate() override;

  void ChangeMiddleBossSprite();
  void ReadyForBossDanceBattle();
};

}  // namespace groove
