// One dance move's entry in the store. For now only its price, which the
// purchase bar measures coins against.
#pragma once

#include "engine/core/Component.h"

namespace groove {

class ClassPurchaseManager : public Component {
 public:
  static void Describe(Schema<ClassPurchaseManager>& s);

  int priceInCoinsInput = 0;
};

}  // namespace groove
