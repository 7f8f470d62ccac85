// libFuzzer target: "Data.gs" is read from disk as is, so arbitrary bytes must
// either decode to a record that writes back to exactly those bytes or be
// refused with an error inside the input.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "run/SavedGame.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto result = groove::SavedGame::FromBytes(std::span(data, size));
  if (result.IsOk()) {
    const auto again = result.Value().ToBytes();
    if (again.size() != size || !std::equal(again.begin(), again.end(), data)) __builtin_trap();
  } else if (result.ErrorOffset() > size || result.Error().empty()) {
    __builtin_trap();
  }
  return 0;
}
