// Writes 16-bit stereo PCM WAV files: the offline recorder's mix and the
// clip dumper's renders, for listening and for measuring with audio tools.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace groove::audio {

// Interleaved stereo samples at `rate`; false when the file cannot be written.
inline bool WriteStereoWav16(const std::string& path, int rate,
                             const std::vector<int16_t>& samples) {
  std::ofstream out(path, std::ios::binary);
  if (!out) return false;
  auto put = [&out](std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  const auto r = static_cast<std::uint32_t>(rate);
  out.write("RIFF", 4);
  put(36 + dataBytes, 4);
  out.write("WAVEfmt ", 8);
  put(16, 4);
  put(1, 2);  // PCM
  put(2, 2);  // stereo
  put(r, 4);
  put(r * 4, 4);
  put(4, 2);
  put(16, 2);
  out.write("data", 4);
  put(dataBytes, 4);
  for (int16_t s : samples) put(static_cast<std::uint16_t>(s), 2);
  return static_cast<bool>(out);
}

}  // namespace groove::audio
