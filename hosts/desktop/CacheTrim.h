// The eviction rule of the desktop's texture caches: an entry not drawn for
// more than idleFrames goes; then, while the cache is over its byte budget,
// the least recently drawn go first, but never what the last frame drew.
#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace groove {

// Map: string keys to entries with a lastUsed frame. evict(iterator) removes
// an entry and lowers what overBudget() sees.
template <class Map, class Evict, class OverBudget>
void TrimCache(Map& entries, uint64_t frame, uint64_t idleFrames, Evict evict,
               OverBudget overBudget) {
  for (auto it = entries.begin(); it != entries.end();) {
    auto next = std::next(it);
    if (frame - it->second.lastUsed > idleFrames) evict(it);
    it = next;
  }
  if (!overBudget()) return;
  std::vector<std::pair<uint64_t, std::string>> byAge;
  byAge.reserve(entries.size());
  for (const auto& [key, e] : entries) byAge.emplace_back(e.lastUsed, key);
  std::sort(byAge.begin(), byAge.end());
  for (const auto& [lastUsed, key] : byAge) {
    if (!overBudget() || lastUsed + 1 >= frame) break;
    evict(entries.find(key));
  }
}

}  // namespace groove
