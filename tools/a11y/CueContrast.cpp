// A cue's contrast with what lies behind it (see CueContrast.h).
#include "tools/a11y/CueContrast.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <utility>

namespace groove::a11y {

namespace {

// A pixel belongs to the cue when some channel changed by more than this
// (8-bit steps): less is rounding in the painter.
constexpr int kChanged = 6;

// Pixels fainter than this against what is behind them (a soft glow, a
// translucent halo) are not what the eye finds the cue's shape by.
constexpr float kVisible = 1.5f;

bool Differs(uint32_t a, uint32_t b) {
  for (int shift : {16, 8, 0})
    if (std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff)) >
        kChanged)
      return true;
  return false;
}

}  // namespace

CueContrastResult MeasureCue(const CueImage& with, const CueImage& without, Vision vision,
                             int radius) {
  CueContrastResult result;
  const int w = with.width, h = with.height;
  if (w != without.width || h != without.height || w <= 0 || h <= 0) return result;
  const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
  std::vector<uint8_t> cue(n);
  std::vector<float> contrast(n, 1.f);
  for (size_t i = 0; i < n; ++i) {
    if (!Differs(with.pixels[i], without.pixels[i])) continue;
    ++result.changedPixels;
    const float a = RelativeLuminance(Simulate(vision, ToLinear(with.pixels[i])));
    const float b = RelativeLuminance(Simulate(vision, ToLinear(without.pixels[i])));
    contrast[i] = ContrastRatio(a, b);
    if (contrast[i] < kVisible) continue;  // a faint glow: no part of the shape
    cue[i] = 1;
    ++result.cuePixels;
  }
  auto at = [w](int x, int y) {
    return static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x);
  };
  auto isCue = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h && cue[at(x, y)]; };
  // Outside: what is not the cue and can be reached from the screen's edge
  // without crossing it. Holes (a ring's middle, where a glow fades to
  // nothing) are no part of the silhouette.
  std::vector<uint8_t> outside(n);
  std::vector<std::pair<int, int>> todo;
  auto reach = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= w || y >= h || cue[at(x, y)] || outside[at(x, y)]) return;
    outside[at(x, y)] = 1;
    todo.emplace_back(x, y);
  };
  for (int x = 0; x < w; ++x) {
    reach(x, 0);
    reach(x, h - 1);
  }
  for (int y = 0; y < h; ++y) {
    reach(0, y);
    reach(w - 1, y);
  }
  while (!todo.empty()) {
    const auto [x, y] = todo.back();
    todo.pop_back();
    reach(x - 1, y);
    reach(x + 1, y);
    reach(x, y - 1);
    reach(x, y + 1);
  }
  auto isOutside = [&](int x, int y) {
    return x < 0 || y < 0 || x >= w || y >= h || outside[at(x, y)];
  };
  std::vector<float> edges;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (!isCue(x, y)) continue;
      if (!isOutside(x - 1, y) && !isOutside(x + 1, y) && !isOutside(x, y - 1) &&
          !isOutside(x, y + 1))
        continue;
      float best = 1;
      for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx)
          if (dx * dx + dy * dy <= radius * radius && isCue(x + dx, y + dy))
            best = std::max(best, contrast[at(x + dx, y + dy)]);
      edges.push_back(best);
    }
  result.edgePixels = static_cast<int>(edges.size());
  if (edges.empty()) return result;
  // The ratio 90% of the silhouette reaches: the 10th percentile from below.
  const size_t tenth = edges.size() / 10;
  std::nth_element(edges.begin(), edges.begin() + static_cast<std::ptrdiff_t>(tenth), edges.end());
  result.contrast = edges[tenth];
  return result;
}

}  // namespace groove::a11y
