// The you-won panel's end event.
#include "dance/ComunucateWinAnimationFinished.h"

#include "dance/DanceMovesManager.h"
#include "run/MyGameManager.h"

namespace groove {

// Ends the wait after a won battle: ImDone sets the flag that YouWinAniamtionFinished polls, then
// shows the game manager's listed objects.
void ComunucateWinAnimationFinished::Describe(Schema<ComunucateWinAnimationFinished>& s) {
  using C = ComunucateWinAnimationFinished;
  s.Field("danceMovesManager", &C::danceMovesManager)
      .Required()
      .Field("gameManager", &C::gameManager)
      .Required();
  s.Op("ImDone", &C::ImDone);
}

void ComunucateWinAnimationFinished::ImDone() {
  if (danceMovesManager) danceMovesManager->winAnimationFinished = true;
  // The flag is set first, so without a game manager the battle can still finish.
  if (!gameManager) return;
  for (const auto& o : gameManager->ObjectsToShow)
    if (o) o->SetActive(true);
}

GROOVE_COMPONENT(ComunucateWinAnimationFinished)

}  // namespace groove
