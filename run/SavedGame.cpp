// Maps the progress record onto its file layout.
#include "run/SavedGame.h"

#include <cassert>
#include <utility>

namespace groove {

// Converts the progress record to and from file bytes through one shared codec. ToBytes and
// FromBytes match members by position, so the layout, the value array and the indices 0 to 12 must
// change together. Two Booleans swapped in just one of them would still pass the type and size
// checks and load into the wrong fields.
const NrbfCodec& SavedGame::Codec() {
  using P = NrbfCodec::Primitive;
  // Built on the first call, then reused. The names are part of the file, so respelling one makes
  // existing saves undecodable.
  static const NrbfCodec codec(NrbfCodec::Layout{
      std::string(NrbfCodec::kGameLibraryName),
      "SavedGame",
      {
          {"coins", P::Int32},
          {"tutorialCompleted", P::Boolean},
          {"ads", P::Boolean},
          {"announcements", P::Boolean},
          {"aquiredDanceMove0", P::Boolean},
          {"aquiredDanceMove1", P::Boolean},
          {"aquiredDanceMove2", P::Boolean},
          {"aquiredDanceMove3", P::Boolean},
          {"animation1Viewed", P::Boolean},
          {"animation2Viewed", P::Boolean},
          {"animation3Viewed", P::Boolean},
          {"animation4Viewed", P::Boolean},
          {"bestScore", P::Single},
      },
  });
  // The values take 19 bytes (4 + 11 Booleans + 4); names and record headers fill the rest, so a
  // new member adds more than its value.
  assert(codec.EncodedSize() == kByteCount);
  return codec;
}

std::vector<std::uint8_t> SavedGame::ToBytes() const {
  const NrbfCodec::Value values[] = {
      coins,
      tutorialCompleted,
      ads,
      announcements,
      aquiredDanceMove0,
      aquiredDanceMove1,
      aquiredDanceMove2,
      aquiredDanceMove3,
      animation1Viewed,
      animation2Viewed,
      animation3Viewed,
      animation4Viewed,
      bestScore,
  };
  std::vector<std::uint8_t> bytes = Codec().Encode(values);
  assert(bytes.size() == kByteCount);
  return bytes;
}

NrbfResult<SavedGame> SavedGame::FromBytes(std::span<const std::uint8_t> bytes) {
  auto decoded = Codec().Decode(bytes);
  if (!decoded) return NrbfResult<SavedGame>::FailureFrom(decoded);
  const auto& v = decoded.Value();
  SavedGame g;
  // std::get throws on a type mismatch, so each type must follow the layout's Primitive.
  g.coins = std::get<std::int32_t>(v[0]);
  g.tutorialCompleted = std::get<bool>(v[1]);
  g.ads = std::get<bool>(v[2]);
  g.announcements = std::get<bool>(v[3]);
  g.aquiredDanceMove0 = std::get<bool>(v[4]);
  g.aquiredDanceMove1 = std::get<bool>(v[5]);
  g.aquiredDanceMove2 = std::get<bool>(v[6]);
  g.aquiredDanceMove3 = std::get<bool>(v[7]);
  g.animation1Viewed = std::get<bool>(v[8]);
  g.animation2Viewed = std::get<bool>(v[9]);
  g.animation3Viewed = std::get<bool>(v[10]);
  g.animation4Viewed = std::get<bool>(v[11]);
  g.bestScore = std::get<float>(v[12]);
  // Values are not range-checked here; PlayerDataManager::Apply replaces a non-finite bestScore.
  return NrbfResult<SavedGame>::Success(g);
}

}  // namespace groove
