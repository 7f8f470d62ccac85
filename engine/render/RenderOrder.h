// The draw order of one scene's renderers: sortingOrder, ties in creation
// order. A sorted copy of the scene's list, kept from frame to frame and
// sorted again only when the list or a sorting order changed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace groove {

class Renderer;

class RenderOrder {
 public:
  uint32_t NextSerial() { return ++serial_; }  // creation order, the tie-break
  void ListChanged() { ++version_; }
  const std::vector<Renderer*>& Sorted(const std::vector<Renderer*>& renderers);
  void Reserve(size_t renderers) { sorted_.reserve(renderers); }

 private:
  std::vector<Renderer*> sorted_;
  uint64_t version_ = 0;
  uint64_t sortedVersion_ = ~uint64_t{0};
  uint32_t serial_ = 0;
};

}  // namespace groove
