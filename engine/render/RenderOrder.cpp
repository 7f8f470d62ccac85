// Sorting a scene's renderers for drawing, again only when needed.
#include "engine/render/RenderOrder.h"

#include <algorithm>

#include "engine/render/Renderer.h"

namespace groove {

const std::vector<Renderer*>& RenderOrder::Sorted(const std::vector<Renderer*>& renderers) {
  auto before = [](const Renderer* a, const Renderer* b) {
    return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder
                                              : a->serial < b->serial;
  };
  if (sortedVersion_ != version_) {
    sorted_.assign(renderers.begin(), renderers.end());
    std::sort(sorted_.begin(), sorted_.end(), before);
    sortedVersion_ = version_;
  } else if (!std::is_sorted(sorted_.begin(), sorted_.end(), before)) {
    std::sort(sorted_.begin(), sorted_.end(), before);  // a sorting order changed
  }
  return sorted_;
}

}  // namespace groove
