// Shows MyGameManager.bestScore with the score's own rounding.
#include "run/BestScoreLabel.h"

#include "engine/ui/Text.h"
#include "run/MyGameManager.h"
#include "run/ScoreDigits.h"

namespace groove {

// Copies the manager's best score into the label: enabling forces a write, and later frames write
// only when the value has changed.
void BestScoreLabel::Describe(Schema<BestScoreLabel>& s) {
  using B = BestScoreLabel;
  s.Field("gameManager", &B::gameManager)
      .Required()
      .Field("label", &B::label)
      .Required()
      .Field("prefix", &B::prefix)
      .Field("hideUntilScored", &B::hideUntilScored);
}

void BestScoreLabel::OnEnable() {
  Show(true);
}

void BestScoreLabel::Update() {
  Show(false);
}

void BestScoreLabel::Show(bool always) {
  if (!gameManager || !label) return;
  const float best = gameManager->bestScore;
  // written_ lets the first write through even when the best score equals shown_'s initial 0.
  if (!always && written_ && best == shown_) return;
  shown_ = best;
  written_ = true;
  label->text = prefix + ScoreDigits(best);
  if (hideUntilScored) label->SetEnabled(best > 0);
}

GROOVE_COMPONENT(BestScoreLabel)

}  // namespace groove
