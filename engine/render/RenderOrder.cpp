// Sorting a scene's renderers for drawing, again only when needed.
#include "engine/render/RenderOrder.h"

#include <algorithm>

#include "engine/render/Renderer.h"

namespace groove {

namespace {
constexpr auto kBefore = [](const Renderer* a, const Renderer* b) {
  return Renderer::DrawnBefore(a, b);
};
}  // namespace

const std::vector<Renderer*>& RenderOrder::Kept(const std::vector<Renderer*>& renderers) {
  if (sortedVersion_ != version_) {
    sorted_.assign(renderers.begin(), renderers.end());
    Resort();
    sortedVersion_ = version_;
  }
  return sorted_;
}

void RenderOrder::Resort() {
  std::sort(sorted_.begin(), sorted_.end(), kBefore);
}

const std::vector<Renderer*>& RenderOrder::Sorted(const std::vector<Renderer*>& renderers) {
  const bool fresh = sortedVersion_ != version_;
  Kept(renderers);
  if (!fresh && !std::is_sorted(sorted_.begin(), sorted_.end(), kBefore)) Resort();
  return sorted_;
}

}  // namespace groove
