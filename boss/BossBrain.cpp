// Boss state registration.
#include "boss/BossBrain.h"

namespace groove {

void BossBrain::Describe(Schema<BossBrain>& s) {
  s.Private("attacking", &BossBrain::attacking)
      .Private("startDanceModeOnce", &BossBrain::startDanceModeOnce)
      .Field("beamObject", &BossBrain::beamObject);
}

GROOVE_COMPONENT(BossBrain)

}  // namespace groove
