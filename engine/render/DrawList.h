// What a host draws for one frame, back to front, in screen pixels with the
// origin at the bottom-left and y up. Built by the runtime at the end of each
// frame; hosts only rasterize it.
#pragma once

#include <vector>

#include "engine/core/Color.h"
#include "engine/render/DrawItem.h"

namespace groove {

struct DrawList {
  int screenWidth = 1080;
  int screenHeight = 1920;
  Color clear{0.45f, 0.75f, 0.95f, 1};
  std::vector<DrawItem> items;
  void Clear() { items.clear(); }
};

}  // namespace groove
