// "Data.gs" must stay byte-compatible with files already on players' phones,
// so the expected bytes here are spelled out by hand rather than produced by
// the encoder under test.
#include "run/SavedGame.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "front/GDPRPlayerDecision.h"
#include "run/NrbfSweeps.h"

namespace groove {
namespace {

using test::Bytes;
using test::Put;

// The file up to the first member value (offsets 0 to 333).
Bytes ExpectedStructure() {
  // The size checks between the blocks are checkpoints: a miscounted byte fails at the nearest one
  // instead of showing up as a long mismatch at the end. The malformed cases below rely on these
  // same offsets, so a change to the layout has to be made in both places.
  Bytes b;
  // One type byte and four little-endian 32-bit numbers: root id at 1, header id at 5, major
  // version at 9 and minor version at 13, which makes 1 + 4 * 4 = 17 bytes.
  Put(b, {0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00,
          0x00, 0x00});
  EXPECT_EQ(b.size(), 17u);
  // The last byte is the length of the text that follows, since Put() adds the characters alone:
  // 0x46 is 70, and 17 + 6 + 70 = 93.
  Put(b, {0x0C, 0x02, 0x00, 0x00, 0x00, 0x46});
  Put(b, "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
  EXPECT_EQ(b.size(), 93u);
  Put(b, {0x05, 0x01, 0x00, 0x00, 0x00, 0x09});
  Put(b, "SavedGame");
  EXPECT_EQ(b.size(), 108u);
  // The member count, 13, as four bytes at 108. Each name then has one length byte in front, so
  // "coins" has its length at 112 and its letters from 113.
  Put(b, {0x0D, 0x00, 0x00, 0x00});
  Put(b, {0x05}), Put(b, "coins");
  Put(b, {0x11}), Put(b, "tutorialCompleted");
  Put(b, {0x03}), Put(b, "ads");
  Put(b, {0x0D}), Put(b, "announcements");
  EXPECT_EQ(b.size(), 154u);
  // The spelling "aquired" is part of the file format. Correcting it would change both the length
  // byte and the text, and existing files would no longer match.
  Put(b, {0x11}), Put(b, "aquiredDanceMove0");
  Put(b, {0x11}), Put(b, "aquiredDanceMove1");
  Put(b, {0x11}), Put(b, "aquiredDanceMove2");
  Put(b, {0x11}), Put(b, "aquiredDanceMove3");
  EXPECT_EQ(b.size(), 226u);
  Put(b, {0x10}), Put(b, "animation1Viewed");
  Put(b, {0x10}), Put(b, "animation2Viewed");
  Put(b, {0x10}), Put(b, "animation3Viewed");
  Put(b, {0x10}), Put(b, "animation4Viewed");
  EXPECT_EQ(b.size(), 294u);
  Put(b, {0x09}), Put(b, "bestScore");
  EXPECT_EQ(b.size(), 304u);
  // Thirteen binary types, one per member, at 304 to 316. The thirteen primitive types follow at
  // 317 to 329: coins first, then the eleven flags, then bestScore. Both rows follow the order of
  // the names above. The library id at 330 repeats the one given at 18.
  Put(b, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00});
  Put(b, {0x08, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x0B});
  Put(b, {0x02, 0x00, 0x00, 0x00});
  EXPECT_EQ(b.size(), 334u);
  return b;
}

// The flags in file order (offsets 338 to 348).
bool SavedGame::*const kFlags[] = {
    &SavedGame::tutorialCompleted, &SavedGame::ads,
    &SavedGame::announcements,     &SavedGame::aquiredDanceMove0,
    &SavedGame::aquiredDanceMove1, &SavedGame::aquiredDanceMove2,
    &SavedGame::aquiredDanceMove3, &SavedGame::animation1Viewed,
    &SavedGame::animation2Viewed,  &SavedGame::animation3Viewed,
    &SavedGame::animation4Viewed,
};

// Appends the values to the fixed part: coins at 334, eleven flag bytes from 338, bestScore at 349
// and the end byte at 353. Bit i of flagBits becomes the byte at 338 + i, so flagBits 2 sets the
// byte at 339, the ads flag. The two lists must have four bytes each; nothing here checks that,
// and a shorter one would shift the rest.
Bytes ExpectedFile(std::initializer_list<std::uint8_t> coins, unsigned flagBits,
                   std::initializer_list<std::uint8_t> bestScore) {
  Bytes b = ExpectedStructure();
  Put(b, coins);
  for (int i = 0; i < 11; ++i) b.push_back((flagBits >> i) & 1);
  Put(b, bestScore);
  Put(b, {0x0B});
  return b;
}

// Uses the same bit order as ExpectedFile(), so one number describes both the record and its
// bytes. The 11 in both loops has to stay equal to the length of kFlags. The other fields keep
// their defaults.
SavedGame WithFlags(unsigned flagBits) {
  SavedGame g;
  for (int i = 0; i < 11; ++i) g.*kFlags[i] = ((flagBits >> i) & 1) != 0;
  return g;
}

// Compares bestScore by its bits. As floats, a NaN would differ from itself and -0.0 would pass
// for 0.0, so == would both fail good round trips and miss a lost sign.
void ExpectSame(const SavedGame& a, const SavedGame& b) {
  EXPECT_EQ(a.coins, b.coins);
  for (auto flag : kFlags) EXPECT_EQ(a.*flag, b.*flag);
  EXPECT_EQ(std::bit_cast<std::uint32_t>(a.bestScore), std::bit_cast<std::uint32_t>(b.bestScore));
}

TEST(SavedGameTest, DefaultRecordMatchesTheLayoutByteForByte) {
  const Bytes bytes = SavedGame{}.ToBytes();
  // 334 bytes of structure, 4 for coins, 11 flags, 4 for bestScore and 1 end byte. The size is
  // asserted first, so a wrong length is reported before the contents are compared.
  ASSERT_EQ(bytes.size(), 354u);
  EXPECT_EQ(bytes, ExpectedFile({0, 0, 0, 0}, 0, {0, 0, 0, 0}));
}

// The score is held as bits so that NaN payloads and the sign of zero are stated exactly. The
// initializer lists do not own their bytes, which live as long as the case array they are written
// in, so do not copy a case out to keep it longer.
struct GoldenCase {
  const char* name;
  std::int32_t coins;
  std::uint32_t bestScoreBits;
  std::initializer_list<std::uint8_t> coinBytes;
  std::initializer_list<std::uint8_t> bestScoreBytes;
};

TEST(SavedGameTest, CoinsAndBestScoreAreWrittenLittleEndianAndComeBackBitForBit) {
  const GoldenCase cases[] = {
      {"typical", 1234, 0x4144CCCD /* 12.3f */, {0xD2, 0x04, 0x00, 0x00}, {0xCD, 0xCC, 0x44, 0x41}},
      {"negative coins", -1, 0x3F800000, {0xFF, 0xFF, 0xFF, 0xFF}, {0x00, 0x00, 0x80, 0x3F}},
      {"int32 min", INT32_MIN, 0x00000000, {0x00, 0x00, 0x00, 0x80}, {0x00, 0x00, 0x00, 0x00}},
      {"int32 max", INT32_MAX, 0x7F7FFFFF, {0xFF, 0xFF, 0xFF, 0x7F}, {0xFF, 0xFF, 0x7F, 0x7F}},
      {"large",
       123456789,
       0x80000000 /* -0.0 */,
       {0x15, 0xCD, 0x5B, 0x07},
       {0x00, 0x00, 0x00, 0x80}},
      {"denormal", 7, 0x00000001, {0x07, 0x00, 0x00, 0x00}, {0x01, 0x00, 0x00, 0x00}},
      {"infinity", 0, 0xFF800000, {0x00, 0x00, 0x00, 0x00}, {0x00, 0x00, 0x80, 0xFF}},
      {"signalling NaN payload", 0, 0x7FA12345, {0, 0, 0, 0}, {0x45, 0x23, 0xA1, 0x7F}},
      {"negative quiet NaN", 0, 0xFFC00001, {0, 0, 0, 0}, {0x01, 0x00, 0xC0, 0xFF}},
  };
  // Traced for "typical": 1234 is 0x000004D2, written as D2 04 00 00, and the bits 4144CCCD are
  // written as CD CC 44 41.
  for (const GoldenCase& c : cases) {
    SCOPED_TRACE(c.name);
    SavedGame g;
    g.coins = c.coins;
    // The value has to pass through untouched. Turning the signalling NaN 0x7FA12345 into a quiet
    // one would set bit 22 and give 0x7FE12345, so the third score byte would read E1 in place of
    // A1.
    g.bestScore = std::bit_cast<float>(c.bestScoreBits);
    const Bytes bytes = g.ToBytes();
    EXPECT_EQ(bytes, ExpectedFile(c.coinBytes, 0, c.bestScoreBytes));
    const auto back = SavedGame::FromBytes(bytes);
    ASSERT_TRUE(back.IsOk()) << back.Error();
    EXPECT_EQ(back.Value().coins, c.coins);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(back.Value().bestScore), c.bestScoreBits);
  }
}

TEST(SavedGameTest, EveryFlagPatternIsWrittenInOrderAndReadBack) {
  // Runs through all 2048 combinations, so two swapped flags or one written to the wrong place
  // cannot hide. The byte check is an ASSERT, which stops at the first bad pattern rather than
  // repeating the failure for the rest.
  for (unsigned bits = 0; bits < (1u << 11); ++bits) {
    SavedGame g = WithFlags(bits);
    const Bytes bytes = g.ToBytes();
    ASSERT_EQ(bytes, ExpectedFile({0, 0, 0, 0}, bits, {0, 0, 0, 0})) << "flags " << bits;
    const auto back = SavedGame::FromBytes(bytes);
    ASSERT_TRUE(back.IsOk()) << back.Error();
    ExpectSame(back.Value(), g);
  }
}

TEST(SavedGameTest, RandomRecordsRoundTripAndSavingTwiceGivesTheSameFile) {
  // The fixed seed gives the same 500 records on each run, so a failure can be repeated.
  std::mt19937 rng(20261223);
  for (int i = 0; i < 500; ++i) {
    SavedGame g = WithFlags(rng() & 0x7FF);
    g.coins = static_cast<std::int32_t>(rng());
    // Any 32 bits may come up here, NaNs and infinities included, which is why the comparisons go
    // by bits.
    g.bestScore = std::bit_cast<float>(static_cast<std::uint32_t>(rng()));
    const Bytes bytes = g.ToBytes();
    EXPECT_EQ(g.ToBytes(), bytes);
    const auto back = SavedGame::FromBytes(bytes);
    ASSERT_TRUE(back.IsOk()) << back.Error();
    ExpectSame(back.Value(), g);
    // Encoding the decoded record closes the circle: loading and saving without a change must
    // leave the file as it was.
    EXPECT_EQ(back.Value().ToBytes(), bytes);
  }
}

// The damage is applied to a valid default file. The offset is where the reader must report the
// fault, which need not be where the byte was changed: a length prefix broken at 98 by cutting the
// file after it is reported at 99, where the data ends. The mentioned text is a fragment of the
// message, not the whole.
struct MalformedCase {
  const char* name;
  std::function<void(Bytes&)> damage;
  std::size_t offset;
  const char* mentions;
};

// Overwrites in place and keeps the size. The range must lie inside the buffer, since copy does
// not grow it.
void Set(Bytes& b, std::size_t at, std::initializer_list<std::uint8_t> bytes) {
  std::copy(bytes.begin(), bytes.end(), b.begin() + static_cast<std::ptrdiff_t>(at));
}
// Moves everything behind the insertion point, so offsets beyond it no longer match the layout
// above.
void Insert(Bytes& b, std::size_t at, std::initializer_list<std::uint8_t> bytes) {
  b.insert(b.begin() + static_cast<std::ptrdiff_t>(at), bytes);
}

TEST(SavedGameTest, MalformedFilesAreRejectedAtTheOffendingByte) {
  // Expected offsets follow a pattern. A wrong number is reported at its first byte, a wrong
  // length at its prefix and wrong text at the first letter that differs. In "members swapped" the
  // digits at 171 and 189 are exchanged, and 171 is the one reported.
  const MalformedCase cases[] = {
      {"empty", [](Bytes& b) { b.clear(); }, 0, "data ends at byte 0"},
      {"header record type", [](Bytes& b) { b[0] = 0x01; }, 0, "serialization header"},
      {"root id", [](Bytes& b) { b[1] = 2; }, 1, "root object id is 2"},
      {"header id",
       [](Bytes& b) {
         Set(b, 5, {0, 0, 0, 0});
       },
       5, "header id is 0"},
      {"major version", [](Bytes& b) { b[9] = 2; }, 9, "major version is 2"},
      {"minor version", [](Bytes& b) { b[13] = 1; }, 13, "minor version is 1"},
      {"library record type", [](Bytes& b) { b[17] = 0x0D; }, 17, "library record"},
      {"library id", [](Bytes& b) { b[18] = 3; }, 18, "library id is 3"},
      {"library name length", [](Bytes& b) { b[22] = 0x45; }, 22, "length 69, expected 70"},
      {"library name text", [](Bytes& b) { b[23 + 9] = 'X'; }, 32, "library name is"},
      {"class record without types", [](Bytes& b) { b[93] = 0x04; }, 93, "class record is 0x04"},
      {"class record as class with id", [](Bytes& b) { b[93] = 0x01; }, 93, "class record"},
      {"object id", [](Bytes& b) { b[94] = 2; }, 94, "object id is 2"},
      {"class name same length", [](Bytes& b) { b[107] = 'f'; }, 107, "class name is"},
      {"class name longer",
       [](Bytes& b) {
         // The prefix is raised together with the text, so the name really is ten letters long. It
         // is still refused at the prefix, before the letters are compared.
         b[98] = 0x0A;
         Insert(b, 108, {'s'});
       },
       98, "class name: length 10, expected 9"},
      {"class name over-long length prefix",
       [](Bytes& b) { Set(b, 98, {0x89}), Insert(b, 99, {0x00}); }, 98, "over-long length prefix"},
      {"class name length beyond 31 bits",
       [](Bytes& b) {
         // A prefix carries seven bits per byte, and a set top bit means another byte follows.
         // Five bytes with all their payload bits set make 35 bits, more than a length may have.
         Set(b, 98, {0xFF}), Insert(b, 99, {0xFF, 0xFF, 0xFF, 0x7F});
       },
       98, "exceeds 31 bits"},
      {"class name length near 2 GiB",
       [](Bytes& b) {
         // Four bytes with seven bits each and a last one with three make 31 set bits, or
         // 2147483647. This is a legal prefix, so the error must come from comparing it with 9 and
         // not from running out of data.
         Set(b, 98, {0xFF}), Insert(b, 99, {0xFF, 0xFF, 0xFF, 0x07});
       },
       98, "length 2147483647, expected 9"},
      {"length prefix cut off", [](Bytes& b) { b.resize(99), b[98] = 0x89; }, 99, "data ends"},
      {"member count 12", [](Bytes& b) { b[108] = 12; }, 108, "member count is 12"},
      {"member count -1",
       [](Bytes& b) {
         Set(b, 108, {0xFF, 0xFF, 0xFF, 0xFF});
       },
       108, "member count is -1"},
      {"member count huge",
       [](Bytes& b) {
         Set(b, 108, {0xFF, 0xFF, 0xFF, 0x7F});
       },
       108, "member count is 2147483647"},
      {"member renamed", [](Bytes& b) { b[113] = 'C'; }, 113, "name of member 1 is \"Coins\""},
      {"members swapped", [](Bytes& b) { b[154 + 17] = '1', b[172 + 17] = '0'; }, 171,
       "name of member 5"},
      {"member as string", [](Bytes& b) { b[304] = 0x01; }, 304, "binary type of member \"coins\""},
      {"member as object", [](Bytes& b) { b[316] = 0x04; }, 316, "\"bestScore\" is 0x04"},
      {"coins as int64", [](Bytes& b) { b[317] = 0x09; }, 317,
       "primitive type of member \"coins\""},
      {"flag as byte", [](Bytes& b) { b[318] = 0x02; }, 318, "\"tutorialCompleted\" is 0x02"},
      {"best score as double", [](Bytes& b) { b[329] = 0x06; }, 329, "expected 0x0B"},
      {"class library id", [](Bytes& b) { b[330] = 3; }, 330, "library id of the class record"},
      {"boolean 2", [](Bytes& b) { b[338] = 2; }, 338, "\"tutorialCompleted\" is 0x02"},
      {"boolean 0xFF", [](Bytes& b) { b[348] = 0xFF; }, 348, "\"animation4Viewed\" is 0xFF"},
      {"message end type", [](Bytes& b) { b[353] = 0x0C; }, 353, "message end is 0x0C"},
      {"no message end", [](Bytes& b) { b.pop_back(); }, 353, "data ends at byte 353"},
      {"one trailing byte", [](Bytes& b) { b.push_back(0x00); }, 354, "1 unexpected byte"},
      {"two files in a row",
       [](Bytes& b) {
         // The copy is needed because a vector must not be given a range of its own elements to
         // insert.
         const Bytes copy = b;
         b.insert(b.end(), copy.begin(), copy.end());
       },
       354, "354 unexpected byte"},
      {"consent file instead", [](Bytes& b) { b = GDPRPlayerDecision{}.ToBytes(); }, 98,
       "class name: length 18, expected 9"},
  };
  for (const MalformedCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh file for each case, as the damage is done in place.
    Bytes bytes = SavedGame{}.ToBytes();
    c.damage(bytes);
    const auto result = SavedGame::FromBytes(bytes);
    // Offset and message have meaning only for a failed result, so an accepted file ends the test
    // here.
    ASSERT_FALSE(result.IsOk());
    EXPECT_EQ(result.ErrorOffset(), c.offset) << result.Error();
    EXPECT_NE(result.Error().find(c.mentions), std::string::npos) << result.Error();
  }
}

TEST(SavedGameTest, ErrorTextNamesTheByteAndWhatWasFound) {
  Bytes bytes = SavedGame{}.ToBytes();
  // Replaces the last letter of the class name with an unprintable byte. The message must show it
  // escaped, as \x01, so that the text stays readable in a log.
  bytes[107] = 0x01;
  const auto result = SavedGame::FromBytes(bytes);
  ASSERT_FALSE(result.IsOk());
  EXPECT_EQ(result.Error(), "byte 107: class name is \"SavedGam\\x01\", expected \"SavedGame\"");
}

TEST(SavedGameTest, EveryTruncationIsRejected) {
  // Values other than the defaults, with set and clear flags mixed, so that cuts inside the value
  // part fall among real data and not just zeros.
  SavedGame g = WithFlags(0x5A5);
  g.coins = -987654;
  g.bestScore = 61.7f;
  test::ExpectEveryTruncationRejected<SavedGame>(g.ToBytes());
}

TEST(SavedGameTest, BitFlipsChangeOnlyValuesOrAreRejected) {
  // Starting from all flags off and from all on tries the flips in both directions: 0 becomes 1,
  // and 1 becomes 0.
  for (unsigned flags : {0x000u, 0x7FFu}) {
    SavedGame g = WithFlags(flags);
    g.coins = 4242;
    g.bestScore = 33.3f;
    // The ranges name the value bytes: coins, flags and bestScore. The flags are marked true
    // because a flag byte may be only 0 or 1. From 1, flipping the lowest bit gives a valid 0,
    // while flipping the next gives 3, which must be refused.
    test::ExpectEveryBitFlipHandled<SavedGame>(g.ToBytes(),
                                               {{334, 4, false}, {338, 11, true}, {349, 4, false}});
  }
}

}  // namespace
}  // namespace groove
