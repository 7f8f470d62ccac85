// libFuzzer target: "Data.gs" is read from disk as is, so arbitrary bytes must
// either decode to a record that writes back to exactly those bytes or be
// refused with an error inside the input.
#include "run/SavedGame.h"
#include "tests/fuzz/RoundTrip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return groove::fuzz::CheckRoundTrip<groove::SavedGame>(data, size);
}
