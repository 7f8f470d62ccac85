// libFuzzer target for the consent file, read at every launch: any bytes must
// decode to a record that writes back identically, or be refused cleanly.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "front/GDPRPlayerDecision.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto result = groove::GDPRPlayerDecision::FromBytes(std::span(data, size));
  if (result.IsOk()) {
    const auto again = result.Value().ToBytes();
    if (again.size() != size || !std::equal(again.begin(), again.end(), data)) __builtin_trap();
  } else if (result.ErrorOffset() > size || result.Error().empty()) {
    __builtin_trap();
  }
  return 0;
}
