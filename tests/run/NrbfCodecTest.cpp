// What the two saved files do not exercise: names of 128 bytes and more,
// whose length prefix takes several bytes.
#include "run/NrbfCodec.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace groove {
namespace {

TEST(NrbfCodecTest, LongNamesUseAMultiByteLengthPrefix) {
  const std::string longName(200, 'm');  // 200 = 0xC8 -> prefix C8 01
  const NrbfCodec codec(NrbfCodec::Layout{"Lib", "K", {{longName, NrbfCodec::Primitive::Int32}}});
  const NrbfCodec::Value values[] = {std::int32_t{-2}};
  const std::vector<std::uint8_t> bytes = codec.Encode(values);
  ASSERT_EQ(bytes.size(), codec.EncodedSize());
  // header 17, library 1+4+1+3, class 1+4+2+4, name 2+200, types 2, library id 4, value 4, end 1
  EXPECT_EQ(bytes.size(), 17u + 9 + 11 + 202 + 2 + 4 + 4 + 1);
  EXPECT_EQ(bytes[37], 0xC8);
  EXPECT_EQ(bytes[38], 0x01);

  const auto back = codec.Decode(bytes);
  ASSERT_TRUE(back.IsOk()) << back.Error();
  EXPECT_EQ(std::get<std::int32_t>(back.Value()[0]), -2);

  std::vector<std::uint8_t> shortened = bytes;
  shortened[38] = 0x00;  // 0x48: the prefix ends early and the length no longer matches
  const auto bad = codec.Decode(shortened);
  ASSERT_FALSE(bad.IsOk());
  EXPECT_EQ(bad.ErrorOffset(), 37u);
  EXPECT_NE(bad.Error().find("length 72, expected 200"), std::string::npos) << bad.Error();
}

}  // namespace
}  // namespace groove
