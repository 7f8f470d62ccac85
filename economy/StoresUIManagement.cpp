// Stores registration; the panels' behaviour comes with the store work.
#include "economy/StoresUIManagement.h"

#include "engine/ui/Text.h"

namespace groove {

void StoresUIManagement::Describe(Schema<StoresUIManagement>& s) {
  s.Field("playerCoins", &StoresUIManagement::playerCoins)
      .Field("rewardsVideoConfirmationPanel", &StoresUIManagement::rewardsVideoConfirmationPanel)
      .Op("OpenMainStore", &StoresUIManagement::OpenMainStore)
      .Op("CloseMainStore", &StoresUIManagement::CloseMainStore);
}

void StoresUIManagement::OpenMainStore() {}
void StoresUIManagement::CloseMainStore() {}

GROOVE_COMPONENT(StoresUIManagement)

}  // namespace groove
