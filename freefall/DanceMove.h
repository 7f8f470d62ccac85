// A pickup showing a dance move icon.
#pragma once

#include <vector>

#include "freefall/IconPickup.h"

namespace groove {

class DanceMove final : public IconPickup {
 public:
  static void Describe(Schema<DanceMove>& s);

  std::vector<Sprite> danceMovesIcons;

  void Validate() override;

 protected:
  const std::vector<Sprite>& Icons() const override { return danceMovesIcons; }
};

}  // namespace groove
