// The room a UI rect lays its children out in, and how it maps to the screen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/core/Vec2.h"
#include "engine/ui/UIBox.h"

namespace groove {

// Layout coordinates: each rect is placed inside its UI parent's rect in
// screen-sized pixels before any scale or rotation, and a rect's frame maps
// the layout coordinates of its children to the screen: it scales and
// rotates them about the rect's pivot, then applies the parent's frame. A
// canvas's frame is the identity over the screen.
struct UISpace {
  Vec2 min, max;                      // the rect children are laid out in
  Vec2 fx{1, 0}, fy{0, 1}, fo{0, 0};  // layout coordinates to the screen
  Vec2 scale{1, 1};
  float rotation = 0;
  float canvasScale = 1;
  UIBox box;  // where elements of this object draw
  Vec2 Map(Vec2 p) const { return fo + fx * p.x + fy * p.y; }
  // The very same bits (not float equality: -0 and 0 differ, NaN matches itself).
  bool Same(const UISpace& o) const {
    return Bits(min, o.min) && Bits(max, o.max) && Bits(fx, o.fx) && Bits(fy, o.fy) &&
           Bits(fo, o.fo) && Bits(scale, o.scale) && Bits(rotation, o.rotation) &&
           Bits(canvasScale, o.canvasScale) && Bits(box.min, o.box.min) &&
           Bits(box.max, o.box.max) && Bits(box.pivot, o.box.pivot) &&
           Bits(box.rotation, o.box.rotation) && box.flipX == o.box.flipX &&
           box.flipY == o.box.flipY && Bits(box.pixelScale, o.box.pixelScale);
  }
  template <class T>
  static bool Bits(const T& a, const T& b) {
    return SameBytes<sizeof(T)>(&a, &b);
  }
  // N bytes at a and at b, word by word with one test at the end, which the
  // compiler keeps inline (a memcmp of 12 bytes it does not): for a run of
  // float fields compared as one. A run of 16 bytes or more goes 16 at a
  // time where the machine has SSE2, the last 16 overlapping the ones
  // before: the layout pass compares two such runs for every rect.
  template <size_t N>
  static bool SameBytes(const void* a, const void* b) {
    static_assert(N % sizeof(uint32_t) == 0);
    const auto* pa = static_cast<const unsigned char*>(a);
    const auto* pb = static_cast<const unsigned char*>(b);
#if defined(__SSE2__)
    if constexpr (N >= 16) {
      auto load = [](const unsigned char* p) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
      };
      __m128i d = _mm_setzero_si128();
      for (size_t i = 0; i + 16 <= N; i += 16)
        d = _mm_or_si128(d, _mm_xor_si128(load(pa + i), load(pb + i)));
      if constexpr (N % 16 != 0)
        d = _mm_or_si128(d, _mm_xor_si128(load(pa + N - 16), load(pb + N - 16)));
      return _mm_movemask_epi8(_mm_cmpeq_epi8(d, _mm_setzero_si128())) == 0xFFFF;
    }
#endif
    uint64_t d = 0;
    size_t i = 0;
    for (; i + sizeof(uint64_t) <= N; i += sizeof(uint64_t)) {
      uint64_t x, y;
      std::memcpy(&x, pa + i, sizeof x);
      std::memcpy(&y, pb + i, sizeof y);
      d |= x ^ y;
    }
    if (i < N) {
      uint32_t x, y;
      std::memcpy(&x, pa + i, sizeof x);
      std::memcpy(&y, pb + i, sizeof y);
      d |= x ^ y;
    }
    return d == 0;
  }
};

}  // namespace groove
