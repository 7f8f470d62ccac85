// Sample component for data files: places copies of a template (usually a
// prefab) when the scene starts, at its own position plus an offset.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Vec3.h"

namespace groove {

class SpawnOnStart : public Component {
 public:
  static void Describe(Schema<SpawnOnStart>& s);
  Ref<GameObject> prefab;
  int copies = 1;
  Vec3 offset;
  Vec3 step;  // added once more for every further copy
  std::vector<Ref<GameObject>> spawned;

  void Start() override;
  void Validate() override;
};

}  // namespace groove
