// The spark's two events: the charged look, then the grip.
#include "boss/BossSpark.h"

#include <string>

#include "boss/BossBrain.h"
#include "dance/DanceMovesManager.h"
#include "engine/core/Registry.h"
#include "engine/render/SpriteRenderer.h"

namespace groove {

// Two animation events drive the opening of a constraint attack. The first gives the middle part
// its charged sprite and lights the lightning; the second marks the attack in BossBrain, flags the
// dance battle as started and centres the heroine. Both tolerate empty references, and the second
// ends by hiding the spark.
void BossSpark::Describe(Schema<BossSpark>& s) {
  s.Field("lightnings", &BossSpark::lightnings)
      .Field("middleBossSprites", &BossSpark::middleBossSprites)
      .Field("middleBoss", &BossSpark::middleBoss)
      .Field("bossBrain", &BossSpark::bossBrain)
      .Required()
      .Op("ChangeMiddleBossSprite", &BossSpark::ChangeMiddleBossSprite)
      .Op("ReadyForBossDanceBattle", &BossSpark::ReadyForBossDanceBattle);
}

void BossSpark::Validate() {
  // ChangeMiddleBossSprite reads index 1 without a check of its own, so a shorter list must
  // already fail here.
  if (middleBossSprites.size() < 2)
    throw LoadError("middleBossSprites: needs the calm and the charged look, has " +
                    std::to_string(middleBossSprites.size()));
}

void BossSpark::ChangeMiddleBossSprite() {
  if (middleBoss) middleBoss->sprite = middleBossSprites[1];
  for (const Ref<GameObject>& o : lightnings)
    if (o) o->SetActive(true);
}

void BossSpark::ReadyForBossDanceBattle() {
  if (bossBrain) {
    BossBrain& brain = *bossBrain;
    brain.currentAttack = BossBrain::CurrentAttack::Constraint;
    if (brain.danceMovesManager) brain.danceMovesManager->danceBattleStarted = true;
    if (brain.nubi) {
      Vec3 p = brain.nubi->position();
      p.x = 0;
      brain.nubi->SetPosition(p);
    }
    // The two counters track runs of the same attack, so raising one means zeroing the other.
    ++brain.constraintAttackInARow;
    brain.beamAttackInARow = 0;
  }
  gameObject().SetActive(false);
}

GROOVE_COMPONENT(BossSpark)

}  // namespace groove
