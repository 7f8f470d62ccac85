// libFuzzer target for the consent file, read at every launch: any bytes must
// decode to a record that writes back identically, or be refused cleanly.
#include "front/GDPRPlayerDecision.h"
#include "tests/fuzz/RoundTrip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return groove::fuzz::CheckRoundTrip<groove::GDPRPlayerDecision>(data, size);
}
