// The property both file fuzzers check: any bytes either decode to a record
// that writes back to exactly those bytes, or are refused with an error that
// says where in the input it lies.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

namespace groove::fuzz {

template <class Record>
int CheckRoundTrip(const std::uint8_t* data, std::size_t size) {
  const auto result = Record::FromBytes(std::span(data, size));
  if (result.IsOk()) {
    const auto again = result.Value().ToBytes();
    if (again.size() != size || !std::equal(again.begin(), again.end(), data)) __builtin_trap();
  } else if (result.ErrorOffset() > size || result.Error().empty()) {
    __builtin_trap();
  }
  return 0;
}

}  // namespace groove::fuzz
