// Shared by the saved-file record tests: writing expected bytes, and the
// exhaustive damage checks (every truncation and every single bit flip of a
// valid file). A record type here is
// anything with FromBytes(span) and ToBytes() like SavedGame.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

namespace groove::test {

using Bytes = std::vector<std::uint8_t>;

inline void Put(Bytes& b, std::initializer_list<std::uint8_t> bytes) {
  b.insert(b.end(), bytes);
}
inline void Put(Bytes& b, std::string_view text) {
  b.insert(b.end(), text.begin(), text.end());
}

// Where a valid file holds member values instead of structure.
struct ValueBytes {
  std::size_t offset;
  std::size_t size;
  bool boolean;  // otherwise any bit pattern of the bytes is a valid value
};

template <typename Record>
void ExpectEveryTruncationRejected(const std::vector<std::uint8_t>& valid) {
  for (std::size_t n = 0; n < valid.size(); ++n) {
    const auto result = Record::FromBytes(std::span(valid.data(), n));
    ASSERT_FALSE(result.IsOk()) << "accepted the first " << n << " bytes";
    EXPECT_LE(result.ErrorOffset(), n) << result.Error();
    EXPECT_NE(result.Error().find("data ends at byte " + std::to_string(n)), std::string::npos)
        << result.Error();
  }
}

template <typename Record>
void ExpectEveryBitFlipHandled(const std::vector<std::uint8_t>& valid,
                               const std::vector<ValueBytes>& values) {
  for (std::size_t at = 0; at < valid.size(); ++at) {
    const ValueBytes* value = nullptr;
    for (const ValueBytes& v : values) {
      if (at >= v.offset && at < v.offset + v.size) value = &v;
    }
    for (int bit = 0; bit < 8; ++bit) {
      std::vector<std::uint8_t> flipped = valid;
      flipped[at] ^= static_cast<std::uint8_t>(1u << bit);
      const auto result = Record::FromBytes(flipped);
      const bool mayDecode = value != nullptr && (!value->boolean || bit == 0);
      if (mayDecode) {
        ASSERT_TRUE(result.IsOk()) << "byte " << at << " bit " << bit << ": " << result.Error();
        EXPECT_EQ(result.Value().ToBytes(), flipped) << "byte " << at << " bit " << bit;
      } else {
        ASSERT_FALSE(result.IsOk()) << "byte " << at << " bit " << bit << " accepted";
        // The error must point at the damaged field, not somewhere later.
        EXPECT_LE(result.ErrorOffset(), at) << result.Error();
        EXPECT_LT(at - result.ErrorOffset(), 4u) << result.Error();
      }
    }
  }
}

}  // namespace groove::test
