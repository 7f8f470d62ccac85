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
  // The renderers in draw order: sorted again first when the list changed,
  // or when a sorting order changed since the last sort.
  const std::vector<Renderer*>& Sorted(const std::vector<Renderer*>& renderers);
  // As Sorted, but for a caller that walks the whole list anyway and checks
  // the order as it goes (Renderer::DrawnBefore, of each renderer and the
  // one ahead of it): a renderer out of place means a sorting order
  // changed, and Resort puts the list right.
  const std::vector<Renderer*>& Kept(const std::vector<Renderer*>& renderers);
  void Resort();
  void Reserve(size_t renderers) { sorted_.reserve(renderers); }

  // Where the renderers over the canvases start in the list, as the walk
  // below them found it in order; taken once by the walk over them, which
  // finds it again itself when the list changed in between.
  void KeepSplit(size_t at) {
    split_ = at;
    splitVersion_ = version_;
    splitKept_ = true;
  }
  bool TakeSplit(size_t& at) {
    const bool kept = splitKept_ && splitVersion_ == version_;
    splitKept_ = false;
    at = split_;
    return kept;
  }

 private:
  std::vector<Renderer*> sorted_;
  uint64_t version_ = 0;
  uint64_t sortedVersion_ = ~uint64_t{0};
  uint32_t serial_ = 0;
  size_t split_ = 0;
  uint64_t splitVersion_ = 0;
  bool splitKept_ = false;
};

}  // namespace groove
