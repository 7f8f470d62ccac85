// The tutorial hand's events.
#include "dance/TutorialHand.h"

#include "engine/anim/Animator.h"
#include "run/MyGameManager.h"

namespace groove {

// Two animation events drive the hand through the "State" integer of the animator held by the game
// manager. One derives the state from the tutorial phase, the other sets it back to idle.
void TutorialHand::Describe(Schema<TutorialHand>& s) {
  s.Field("gameManager", &TutorialHand::gameManager)
      .Private("currentNeededAnimation", &TutorialHand::currentNeededAnimation);
  s.Op("SetNextTutorialAnimationTo", &TutorialHand::SetNextTutorialAnimationTo)
      .Op("ReturnToIdle", &TutorialHand::ReturnToIdle);
}

void TutorialHand::SetNextTutorialAnimationTo() {
  if (!gameManager) return;
  // Phase 0 gives state 3 and phase 2 gives state 5, clear of the idle, fade-in and hide states 0
  // to 2.
  currentNeededAnimation = gameManager->tutorialPhase + kFirstLesson;
  if (gameManager->tutorialHandAnimator)
    gameManager->tutorialHandAnimator->SetInteger("State", currentNeededAnimation);
}

void TutorialHand::ReturnToIdle() {
  if (gameManager && gameManager->tutorialHandAnimator)
    gameManager->tutorialHandAnimator->SetInteger("State", kIdle);
}

GROOVE_COMPONENT(TutorialHand)

}  // namespace groove
