// The player's consent as stored in "gdprPlayerDesicion.gs".
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "run/NrbfCodec.h"
#include "run/NrbfResult.h"

namespace groove {

struct GDPRPlayerDecision {
  // Fixed-size members only, so every valid file is this long.
  static constexpr std::size_t kByteCount = 163;

  bool gdprPlayerDecision = false;  // the privacy policy was accepted
  bool TnCAccepted = false;         // the terms and conditions were accepted

  std::vector<std::uint8_t> ToBytes() const;

  // Untrusted bytes (the file as read); fails with the offending byte offset.
  static NrbfResult<GDPRPlayerDecision> FromBytes(std::span<const std::uint8_t> bytes);

  static const NrbfCodec& Codec();
};

}  // namespace groove
