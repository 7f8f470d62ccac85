// The consent file is read at every launch before anything else; a damaged
// one must be refused cleanly, and a good one must keep its exact bytes.
#include "front/GDPRPlayerDecision.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "run/NrbfSweeps.h"
#include "run/SavedGame.h"

namespace groove {
namespace {

using test::Bytes;
using test::Put;

// Checks the consent file's reader and writer against a layout assembled by hand here.
// ExpectedFile builds the 163 bytes piece by piece, and the tests compare ToBytes with it, feed
// altered copies to FromBytes, and sweep truncations and bit flips over it. Its size checks pin
// the offsets the later tests index by number, so a layout change must be carried into those too.
Bytes ExpectedFile(bool privacy, bool terms) {
  Bytes b;
  Put(b, {0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00,
          0x00, 0x00});
  Put(b, {0x0C, 0x02, 0x00, 0x00, 0x00, 0x46});
  Put(b, "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
  // EXPECT rather than ASSERT, because a fatal assertion cannot return from a function that yields
  // a value.
  EXPECT_EQ(b.size(), 93u);
  Put(b, {0x05, 0x01, 0x00, 0x00, 0x00, 0x12});
  Put(b, "GDPRPlayerDecision");
  EXPECT_EQ(b.size(), 117u);
  // The name's length byte, 0x12 for 18, sits at offset 121, so its text starts at 122.
  Put(b, {0x02, 0x00, 0x00, 0x00, 0x12});
  Put(b, "gdprPlayerDecision");
  Put(b, {0x0B});
  Put(b, "TnCAccepted");
  EXPECT_EQ(b.size(), 152u);
  Put(b, {0x00, 0x00, 0x01, 0x01, 0x02, 0x00, 0x00, 0x00});
  EXPECT_EQ(b.size(), 160u);
  b.push_back(privacy ? 1 : 0);
  b.push_back(terms ? 1 : 0);
  Put(b, {0x0B});
  return b;
}

TEST(GDPRPlayerDecisionTest, EveryPatternMatchesTheLayoutAndReadsBack) {
  // Bit 0 is privacy and bit 1 terms: bits = 2 gives false and true.
  for (int bits = 0; bits < 4; ++bits) {
    GDPRPlayerDecision d;
    d.gdprPlayerDecision = (bits & 1) != 0;
    d.TnCAccepted = (bits & 2) != 0;
    const Bytes bytes = d.ToBytes();
    ASSERT_EQ(bytes.size(), 163u);
    // The round trip below would miss a mistake shared by writer and reader; the hand-built bytes
    // catch it.
    EXPECT_EQ(bytes, ExpectedFile(d.gdprPlayerDecision, d.TnCAccepted));
    const auto back = GDPRPlayerDecision::FromBytes(bytes);
    ASSERT_TRUE(back.IsOk()) << back.Error();
    EXPECT_EQ(back.Value().gdprPlayerDecision, d.gdprPlayerDecision);
    EXPECT_EQ(back.Value().TnCAccepted, d.TnCAccepted);
  }
}

TEST(GDPRPlayerDecisionTest, ForeignOrDamagedFilesAreRejected) {
  struct Case {
    const char* name;
    Bytes bytes;
    std::size_t offset;
    const char* mentions;
  };
  const Bytes valid = ExpectedFile(true, true);
  Bytes swapped = ExpectedFile(true, true);  // members in the other order
  {
    Bytes names;
    Put(names, {0x0B});
    Put(names, "TnCAccepted");
    Put(names, {0x12});
    Put(names, "gdprPlayerDecision");
    // Both orders take 1 + 11 + 1 + 18 = 31 bytes, so everything from offset 152 on stays in place
    // and only the names differ.
    std::copy(names.begin(), names.end(), swapped.begin() + 121);
  }
  Bytes boolean2 = valid;
  boolean2[161] = 2;
  Bytes trailing = valid;
  trailing.push_back(0x0B);
  Bytes wrongClass = valid;
  // Offset 98 holds the class name's length and 99 its first letter, so the length still matches
  // and the text alone is wrong.
  wrongClass[98 + 1] = 'g';
  const Case cases[] = {
      {"progress file instead", SavedGame{}.ToBytes(), 98, "class name: length 9, expected 18"},
      {"class name case", wrongClass, 99, "class name is \"gDPRPlayerDecision\""},
      {"members swapped", swapped, 121, "name of member 1: length 11, expected 18"},
      {"boolean 2", boolean2, 161, "\"TnCAccepted\" is 0x02"},
      {"trailing byte", trailing, 163, "1 unexpected byte"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto result = GDPRPlayerDecision::FromBytes(c.bytes);
    ASSERT_FALSE(result.IsOk());
    EXPECT_EQ(result.ErrorOffset(), c.offset) << result.Error();
    EXPECT_NE(result.Error().find(c.mentions), std::string::npos) << result.Error();
  }
}

// Privacy stays true, so the two swept files differ only in byte 161.
TEST(GDPRPlayerDecisionTest, EveryTruncationAndBitFlipIsHandled) {
  for (bool terms : {false, true}) {
    const Bytes valid = ExpectedFile(true, terms);
    test::ExpectEveryTruncationRejected<GDPRPlayerDecision>(valid);
    test::ExpectEveryBitFlipHandled<GDPRPlayerDecision>(valid, {{160, 2, true}});
  }
}

}  // namespace
}  // namespace groove
