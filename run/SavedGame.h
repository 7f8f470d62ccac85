// The player's progress as stored in "Data.gs": one record, members in the
// order they are written. Kept free of the engine so the file can be read and
// written (and fuzzed) on its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "run/NrbfCodec.h"
#include "run/NrbfResult.h"

namespace groove {

struct SavedGame {
  // "Data.gs" has no variable-length part, so every valid file is this long.
  static constexpr std::size_t kByteCount = 354;

  std::int32_t coins = 0;
  bool tutorialCompleted = false;
  bool ads = false;
  bool announcements = false;
  bool aquiredDanceMove0 = false;
  bool aquiredDanceMove1 = false;
  bool aquiredDanceMove2 = false;
  bool aquiredDanceMove3 = false;
  bool animation1Viewed = false;
  bool animation2Viewed = false;
  bool animation3Viewed = false;
  bool animation4Viewed = false;
  float bestScore = 0.0f;

  std::vector<std::uint8_t> ToBytes() const;

  // Untrusted bytes (the file as read); fails with the offending byte offset.
  static NrbfResult<SavedGame> FromBytes(std::span<const std::uint8_t> bytes);

  static const NrbfCodec& Codec();
};

}  // namespace groove
