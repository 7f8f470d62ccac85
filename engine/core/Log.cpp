// Captured debug log.
#include "engine/core/Log.h"

#include <algorithm>
#include <cstring>

namespace groove {

Log::Log() : text_(new char[kKeepBytes]), spans_(new Span[kKeep]) {}

void Log::Write(std::string_view line) {
  if (sink_) sink_(line);
  const size_t size = std::min(line.size(), kKeepBytes);
  // A line never wraps round the ring: one that would not fit before its
  // end starts again at its beginning.
  uint64_t start = end_;
  if (start % kKeepBytes + size > kKeepBytes) start += kKeepBytes - start % kKeepBytes;
  const uint64_t end = start + size;
  // The oldest lines go when their text is about to be written over, or
  // when all kKeep spans are in use.
  while (count_ > 0 && (count_ == kKeep || spans_[first_].start + kKeepBytes < end)) {
    first_ = (first_ + 1) % kKeep;
    --count_;
  }
  std::memcpy(text_.get() + start % kKeepBytes, line.data(), size);
  spans_[(first_ + count_) % kKeep] = {start, size};
  ++count_;
  end_ = end;
}

std::string_view Log::Line(size_t i) const {
  const Span& s = spans_[(first_ + i) % kKeep];
  return {text_.get() + s.start % kKeepBytes, s.size};
}

bool Log::Contains(std::string_view text) const {
  for (std::string_view l : Lines())
    if (l.find(text) != std::string_view::npos) return true;
  return false;
}

}  // namespace groove
