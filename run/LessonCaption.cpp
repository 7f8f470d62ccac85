// Picks the lesson's line by MyGameManager.tutorialPhase.
#include "run/LessonCaption.h"

#include "dance/DanceMovesManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "run/MyGameManager.h"

namespace groove {

// Each frame decides whether a lesson line is due, switches the caption object to match, and
// rewrites the label only when the phase has changed since the last write.
void LessonCaption::Describe(Schema<LessonCaption>& s) {
  using L = LessonCaption;
  s.Field("gameManager", &L::gameManager)
      .Field("caption", &L::caption)
      .Field("label", &L::label)
      .Field("captions", &L::captions);
}

void LessonCaption::OnEnable() {
  // No shown phase equals -1, so the Update below writes the text again.
  shownPhase_ = -1;
  Update();
}

void LessonCaption::Update() {
  if (!gameManager || !caption) return;
  const MyGameManager& gm = *gameManager;
  const int phase = gm.tutorialPhase;
  const bool battle = gm.danceMovesManager && gm.danceMovesManager->danceBattleStarted;
  // The range check also guards the index below: with 2 captions, phase 2 hides the line.
  const bool show = gm.gameStarted && !gm.tutorialCompleted && !battle && phase >= 0 &&
                    static_cast<size_t>(phase) < captions.size();
  if (caption->activeSelf() != show) caption->SetActive(show);
  if (show && label && phase != shownPhase_) {
    shownPhase_ = phase;
    label->text = captions[static_cast<size_t>(phase)];
  }
}

GROOVE_COMPONENT(LessonCaption)

}  // namespace groove
