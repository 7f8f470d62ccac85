// Starts the rhythm prototype.
#include "prototype/PlayButton.h"

#include "engine/audio/AudioSource.h"
#include "prototype/NubiControllerMobile.h"
#include "prototype/RythmManager.h"

namespace groove {

// StartGame hands the scene over to the prototype in one call: it sets the controller's start
// flag, plays the music through the manager's audio source and shows the buttons.
void PlayButton::Describe(Schema<PlayButton>& s) {
  s.Field("nubiControllerMobile", &PlayButton::nubiControllerMobile)
      .Field("rythmManager", &PlayButton::rythmManager)
      .Field("buttons", &PlayButton::buttons);
  s.Op("StartGame", &PlayButton::StartGame);
}

void PlayButton::StartGame() {
  if (nubiControllerMobile) nubiControllerMobile->startGame = true;
  if (RythmManager* rm = rythmManager.get())
    if (AudioSource* music = rm->audioSource.get()) music->Play();
  if (GameObject* b = buttons.get()) b->SetActive(true);
  // Comes after the other steps; an empty reference skips its own step and never this one.
  gameObject().SetActive(false);
}

GROOVE_COMPONENT(PlayButton)

}  // namespace groove
