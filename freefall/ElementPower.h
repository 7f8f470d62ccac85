// A pickup showing an element icon.
#pragma once

#include <vector>

#include "freefall/IconPickup.h"

namespace groove {

class ElementPower final : public IconPickup {
 public:
  static void Describe(Schema<ElementPower>& s);

  std::vector<Sprite> elementIcons;

  void Validate() override;

 protected:
  const std::vector<Sprite>& Icons() const override { return elementIcons; }
};

}  // namespace groove
