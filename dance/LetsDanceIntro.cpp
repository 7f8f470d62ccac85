// The intro's events.
#include "dance/LetsDanceIntro.h"

#include "dance/DanceMovesManager.h"
#include "engine/audio/AudioSource.h"

namespace groove {

void LetsDanceIntro::Describe(Schema<LetsDanceIntro>& s) {
  using L = LetsDanceIntro;
  s.Field("UItoShow", &L::UItoShow)
      .Field("danceMovesManager", &L::danceMovesManager)
      .Field("SFX2", &L::SFX2)
      .Field("lettersSFX", &L::lettersSFX);
  s.Op("PlaySFX", &L::PlaySFX).Op("IntroFinished", &L::IntroFinished);
}

void LetsDanceIntro::PlaySFX() {
  if (!SFX2) return;
  SFX2->clip = lettersSFX;
  SFX2->Play();
}

void LetsDanceIntro::IntroFinished() {
  if (danceMovesManager) {
    danceMovesManager->currentAnimationState =
        DanceMovesManager::ZephAnimationStates::WaitingForGesture;
    danceMovesManager->ClearGestureHint();
  }
  for (const auto& o : UItoShow)
    if (o) o->SetActive(true);
  if (!danceMovesManager) return;
  // The selection made in the menu saw a clear screen and took a boss list;
  // this one sees the battle as it is.
  danceMovesManager->SelectDanceMove();
  danceMovesManager->activateDanceMove = true;
}

GROOVE_COMPONENT(LetsDanceIntro)

}  // namespace groove
