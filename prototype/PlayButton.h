// The rhythm prototype's play button: music on, dance-move buttons shown,
// the drag unlocked, and the button itself gone.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace groove {

class NubiControllerMobile;
class RythmManager;

class PlayButton final : public Component {
 public:
  static void Describe(Schema<PlayButton>& s);

  Ref<NubiControllerMobile> nubiControllerMobile;
  Ref<RythmManager> rythmManager;
  Ref<GameObject> buttons;  // holds the dance-move buttons

  void StartGame();
};

}  // namespace groove
