// The banner hands over to the entrance.
#include "boss/BossBanner.h"

namespace groove {

void BossBanner::Describe(Schema<BossBanner>& s) {
  s.Field("bossBanner", &BossBanner::bossBanner)
      .Field("bossEntrance", &BossBanner::bossEntrance)
      .Op("HideBanner", &BossBanner::HideBanner);
}

void BossBanner::HideBanner() {
  if (bossBanner) bossBanner->SetActive(false);
  if (bossEntrance) bossEntrance->SetActive(true);
}

GROOVE_COMPONENT(BossBanner)

}  // namespace groove
