// Keys of the desktop's texture caches, built on the stack: the caches are
// searched at every draw, and a key string made on the heap each time would
// be an allocation per sprite and per label every frame.
#pragma once

#include <charconv>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace groove {

// Hashing by string_view, so a map keyed by std::string is searched with a
// key that is not one.
struct CacheKeyHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
template <class Value>
using CacheMap = std::unordered_map<std::string, Value, CacheKeyHash, std::equal_to<>>;

class CacheKey {
 public:
  CacheKey& operator<<(std::string_view s) {
    if (!spill_.empty() || n_ + s.size() > kRoom) {
      if (spill_.empty()) spill_.assign(buf_, n_);  // a rare long label: the heap after all
      spill_ += s;
    } else {
      s.copy(buf_ + n_, s.size());
      n_ += s.size();
    }
    return *this;
  }
  CacheKey& operator<<(char c) { return *this << std::string_view(&c, 1); }
  CacheKey& operator<<(int v) {
    char digits[16];
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, v);
    (void)ec;  // an int always fits
    return *this << std::string_view(digits, static_cast<std::size_t>(end - digits));
  }
  std::string_view view() const { return spill_.empty() ? std::string_view(buf_, n_) : spill_; }

 private:
  static constexpr std::size_t kRoom = 256;
  char buf_[kRoom];
  std::size_t n_ = 0;
  std::string spill_;
};

}  // namespace groove
