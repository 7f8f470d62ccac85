// The heroine's contacts and the operations her animations call. For now the
// getting-ready event that starts a run and the shield flag a death clears.
#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"

namespace groove {

class MyGameManager;
class Text;

class PlayerScript : public Component {
 public:
  static void Describe(Schema<PlayerScript>& s);

  Ref<MyGameManager> gameManager;
  bool protectedByBreakDanceShield = false;
  int fights = 0;
  Ref<Text> fightsCounter;

  // Raised by the getting-ready animations when the heroine has jumped.
  void StartGame();
};

}  // namespace groove
