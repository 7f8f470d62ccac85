// The red spark hides itself.
#include "boss/BossRedSpark.h"

namespace groove {

void BossRedSpark::Describe(Schema<BossRedSpark>& s) {
  s.Op("Hide", &BossRedSpark::Hide);
}

void BossRedSpark::Hide() {
  gameObject().SetActive(false);
}

GROOVE_COMPONENT(BossRedSpark)

}  // namespace groove
