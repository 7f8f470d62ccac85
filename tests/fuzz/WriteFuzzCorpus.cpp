// Writes the fuzzers' seed files (valid saves from the real encoder) into
// corpus/SavedGame and corpus/GDPRPlayerDecision below the given folder.
// Build target groove-fuzz-corpus; rerun when a layout changes.
#include <bit>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "front/GDPRPlayerDecision.h"
#include "run/SavedGame.h"

namespace {

// Encodes a few hand-filled records with their own ToBytes and stores the bytes as seed files, one
// folder per record type. The program takes the fuzz folder as its single argument, and Write
// creates missing folders and replaces existing files.
void Write(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (!out) std::fprintf(stderr, "cannot write %s\n", path.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <tests/fuzz folder>\n", argv[0]);
    return 2;
  }
  const std::filesystem::path root = std::filesystem::path(argv[1]) / "corpus";

  groove::SavedGame fresh;
  Write(root / "SavedGame" / "fresh.gs", fresh.ToBytes());

  groove::SavedGame played;
  played.coins = 1520;
  played.tutorialCompleted = played.ads = played.announcements = true;
  played.aquiredDanceMove0 = played.aquiredDanceMove2 = true;
  played.animation1Viewed = true;
  played.bestScore = 87.4f;
  Write(root / "SavedGame" / "played.gs", played.ToBytes());

  groove::SavedGame odd;
  odd.coins = INT32_MIN;
  odd.aquiredDanceMove0 = odd.aquiredDanceMove1 = odd.aquiredDanceMove3 = true;
  odd.animation2Viewed = odd.animation3Viewed = odd.animation4Viewed = true;
  // The exponent bits are all set and the fraction is not zero, so this is a NaN with a payload.
  // Its exact bits have to survive decoding for the bytes to match again.
  odd.bestScore = std::bit_cast<float>(std::uint32_t{0x7FA12345});
  Write(root / "SavedGame" / "odd.gs", odd.ToBytes());

  // Bit 0 sets the first flag and bit 1 the second, which covers the four combinations;
  // decision2.gs holds false and true.
  for (int bits = 0; bits < 4; ++bits) {
    groove::GDPRPlayerDecision d;
    d.gdprPlayerDecision = (bits & 1) != 0;
    d.TnCAccepted = (bits & 2) != 0;
    Write(root / "GDPRPlayerDecision" / ("decision" + std::to_string(bits) + ".gs"), d.ToBytes());
  }
  return 0;
}
