// The HUD's dance move slots: slot 1 shows the icon of the move of the run,
// whose id every move-dependent part of the game reads from here.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"

namespace groove {

class Image;

class DanceMovesPanel : public Component {
 public:
  static void Describe(Schema<DanceMovesPanel>& s);

  static constexpr int kNoMove = 100;  // no move picked yet

  Ref<Image> slot1;
  Ref<Image> slot2;
  std::vector<Sprite> danceMovesIcon;  // one per move id
  std::vector<Sprite> elementsIcon;    // slot 2's icons
  int danceMoveIDSlot1 = kNoMove;
  int danceMoveIDSlot2 = kNoMove;
  bool isSlot1Used = false;
  bool isSlot2Used = false;
  Ref<GameObject> slot1Object;
  Ref<GameObject> slot2Object;

  void Awake() override;
  void Update() override;

  void DanceMovesSlotsManagement();
};

}  // namespace groove
