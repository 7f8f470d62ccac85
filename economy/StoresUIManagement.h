// The stores' panels and labels. For now the coin label and the rewarded-video
// panel that a paid-out video updates, and the open and close operations the
// menus call.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace groove {

class Text;

class StoresUIManagement : public Component {
 public:
  static void Describe(Schema<StoresUIManagement>& s);

  Ref<Text> playerCoins;
  Ref<GameObject> rewardsVideoConfirmationPanel;

  void OpenMainStore();
  void CloseMainStore();
};

}  // namespace groove
