// The texture caches' stack-built keys: the same text as the strings they
// replace, short or past the stack's room, and found in a map of strings.
#include "hosts/desktop/CacheKey.h"

#include <gtest/gtest.h>

#include <string>

namespace groove {
namespace {

TEST(CacheKeyTest, ReadsAsTheStringItReplacesAndFindsItsEntry) {
  for (const std::string& text :
       {std::string("sky_gradient"), std::string(300, 'w'), std::string(250, 'a') + "b"}) {
    CacheKey key;
    key << 720 << 'x' << -3 << text << '#' << text;
    const std::string expected = "720x-3" + text + "#" + text;
    EXPECT_EQ(key.view(), expected) << text.size();
    CacheMap<int> map;
    map.emplace(expected, 1);
    EXPECT_NE(map.find(key.view()), map.end());
  }
}

}  // namespace
}  // namespace groove
