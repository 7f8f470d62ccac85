// The warning sign of the obstacles that rise straight up (kinds 0 and 2,
// which share one sign). The middle obstacle's sign sits in the middle; the
// one that follows the heroine gets the following sign and moves with her,
// because that obstacle comes where she is, not where the sign stood.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"

namespace groove {

class MainSpawner;
class SpriteRenderer;

class ObstacleWarningSign : public Component {
 public:
  static void Describe(Schema<ObstacleWarningSign>& s);

  Ref<MainSpawner> spawner;
  Ref<SpriteRenderer> sign;  // the sign's own
  Sprite straightSprite;     // the middle obstacle's
  Sprite followSprite;       // the following obstacle's
  float middleX = 0;         // where the middle obstacle's sign stands

  void OnEnable() override;
  void Update() override;
};

}  // namespace groove
