// The beam hands control back to the attack cycle.
#include "boss/BeamObjectScript.h"

#include "boss/BossBrain.h"

namespace groove {

void BeamObjectScript::Describe(Schema<BeamObjectScript>& s) {
  s.Field("bossBrain", &BeamObjectScript::bossBrain)
      .Required()
      .Op("BeamAttackEnded", &BeamObjectScript::BeamAttackEnded);
}

// Leaves beamAttackPhase at End, not Idle, so that BossBrain::BeamAttack still brings the upper
// boss back. Clearing attacking already lets the next draw happen, but a new beam waits for Idle.
void BeamObjectScript::BeamAttackEnded() {
  if (!bossBrain) return;
  bossBrain->beamAttackPhase = BossBrain::BeamAttackPhase::End;
  bossBrain->attacking = false;
  if (bossBrain->beamObject) bossBrain->beamObject->SetActive(false);
}

GROOVE_COMPONENT(BeamObjectScript)

}  // namespace groove
