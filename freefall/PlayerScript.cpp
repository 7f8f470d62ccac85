// The heroine's animation-event operations.
#include "freefall/PlayerScript.h"

#include "engine/UI.h"
#include "run/MyGameManager.h"

namespace groove {

void PlayerScript::Describe(Schema<PlayerScript>& s) {
  s.Field("gameManager", &PlayerScript::gameManager)
      .Private("protectedByBreakDanceShield", &PlayerScript::protectedByBreakDanceShield)
      .Private("fights", &PlayerScript::fights)
      .Field("fightsCounter", &PlayerScript::fightsCounter)
      .Op("StartGame", &PlayerScript::StartGame);
}

void PlayerScript::StartGame() {
  if (gameManager) gameManager->StartGame();
  fights = 0;
  if (fightsCounter) fightsCounter->text = "0";
}

GROOVE_COMPONENT(PlayerScript)

}  // namespace groove
