// Store entry registration.
#include "economy/ClassPurchaseManager.h"

namespace groove {

void ClassPurchaseManager::Describe(Schema<ClassPurchaseManager>& s) {
  s.Field("priceInCoinsInput", &ClassPurchaseManager::priceInCoinsInput);
}

GROOVE_COMPONENT(ClassPurchaseManager)

}  // namespace groove
