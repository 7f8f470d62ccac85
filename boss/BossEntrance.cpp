// The entrance hands over to the three boss parts.
#include "boss/BossEntrance.h"

namespace groove {

// Swaps the animated entrance for the real boss: an animation event calls BossIntroFinished, which
// hides the entrance object and then shows the upper, middle and lower parts, skipping whichever
// reference is empty.
void BossEntrance::Describe(Schema<BossEntrance>& s) {
  s.Field("bossEntrance", &BossEntrance::bossEntrance)
      .Field("upperBoss", &BossEntrance::upperBoss)
      .Field("middleBoss", &BossEntrance::middleBoss)
      .Field("lowerBoss", &BossEntrance::lowerBoss)
      .Op("BossIntroFinished", &BossEntrance::BossIntroFinished);
}

void BossEntrance::BossIntroFinished() {
  if (bossEntrance) bossEntrance->SetActive(false);
  for (const Ref<GameObject>* part : {&upperBoss, &middleBoss, &lowerBoss})
    if (*part) (*part)->SetActive(true);
}

GROOVE_COMPONENT(BossEntrance)

}  // namespace groove
