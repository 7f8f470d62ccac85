// The upper part's intro ends in the attack cycle.
#include "boss/UpperBoss.h"

#include "boss/BossBrain.h"

namespace groove {

void UpperBoss::Describe(Schema<UpperBoss>& s) {
  s.Field("bossBrain", &UpperBoss::bossBrain)
      .Op("EnableBossBattleToStart", &UpperBoss::EnableBossBattleToStart);
}

void UpperBoss::EnableBossBattleToStart() {
  if (bossBrain) bossBrain->currentBossState = BossBrain::BossState::Battle;
}

GROOVE_COMPONENT(UpperBoss)

}  // namespace groove
