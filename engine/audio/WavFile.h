// Writes stereo WAV files (16-bit PCM, or 32-bit float): the offline recorder's mix and the
// clip dumper's renders, for listening and for measuring with audio tools.
#pragma once

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <type_traits>
#include <vector>

namespace groove::audio {

// Interleaved stereo samples at `rate`, 16-bit PCM or 32-bit float (which
// keeps levels above full scale as they are); false when the file cannot be
// written.
template <class Sample>
inline bool WriteStereoWav(const std::string& path, int rate, const std::vector<Sample>& samples) {
  static_assert(std::is_same_v<Sample, int16_t> || std::is_same_v<Sample, float>);
  using Bits = std::conditional_t<sizeof(Sample) == 2, std::uint16_t, std::uint32_t>;
  constexpr std::uint32_t bytes = sizeof(Sample);
  std::ofstream out(path, std::ios::binary);
  if (!out) return false;
  auto put = [&out](std::uint32_t v, std::uint32_t n) {
    for (std::uint32_t i = 0; i < n; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * bytes);
  const auto r = static_cast<std::uint32_t>(rate);
  out.write("RIFF", 4);
  put(36 + dataBytes, 4);
  out.write("WAVEfmt ", 8);
  put(16, 4);
  put(std::is_same_v<Sample, float> ? 3 : 1, 2);  // IEEE float or PCM
  put(2, 2);                                      // stereo
  put(r, 4);
  put(r * 2 * bytes, 4);
  put(2 * bytes, 2);
  put(8 * bytes, 2);
  out.write("data", 4);
  put(dataBytes, 4);
  for (Sample v : samples) {
    Bits b;  // the bit copy by memcpy: the web toolchain's library has no std::bit_cast
    std::memcpy(&b, &v, sizeof b);
    put(b, bytes);
  }
  return static_cast<bool>(out);
}

inline bool WriteStereoWav16(const std::string& path, int rate,
                             const std::vector<int16_t>& samples) {
  return WriteStereoWav(path, rate, samples);
}

}  // namespace groove::audio
