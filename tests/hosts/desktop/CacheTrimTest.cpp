// The texture caches' eviction rule, on a plain map of sized entries.
#include "hosts/desktop/CacheTrim.h"

#include <gtest/gtest.h>

#include <string>
#include <unordered_map>

namespace groove {
namespace {

struct Entry {
  uint64_t lastUsed;
  size_t bytes;
};

struct Cache {
  std::unordered_map<std::string, Entry> entries;
  size_t bytes = 0, budget = 0;
  // Keys must be new: adding one twice would replace its entry but count both sizes in bytes.
  void Add(const std::string& key, uint64_t lastUsed, size_t size) {
    entries[key] = {lastUsed, size};
    bytes += size;
  }
  void Trim(uint64_t frame, uint64_t idle) {
    TrimCache(
        entries, frame, idle,
        [this](auto it) {
          // The size comes off the total first, since erasing invalidates the iterator; the budget
          // check below reads that total.
          bytes -= it->second.bytes;
          entries.erase(it);
        },
        [this] { return bytes > budget; });
  }
  bool Has(const std::string& key) const { return entries.count(key) != 0; }
};

TEST(CacheTrimTest, IdleEntriesGoThenTheOldestUntilUnderBudgetButNeverTheLastFramesOwn) {
  Cache c;
  c.budget = 100;
  c.Add("idle", 10, 10);  // unused for more than 50 frames
  c.Add("oldest", 80, 40);
  c.Add("older", 90, 40);
  c.Add("shown", 99, 60);  // drawn by the frame that just ended
  // The idle entry, 90 frames old, leaves 140 bytes; dropping the oldest leaves exactly 100, which
  // is not over the budget.
  c.Trim(100, 50);
  EXPECT_FALSE(c.Has("idle"));
  EXPECT_FALSE(c.Has("oldest")) << "over budget: the least recently drawn first";
  EXPECT_TRUE(c.Has("older")) << "back under budget once the oldest went";
  EXPECT_TRUE(c.Has("shown"));

  c.budget = 10;
  // At 10 frames old, the older entry goes for its size, not for idleness.
  c.Trim(100, 50);
  EXPECT_FALSE(c.Has("older"));
  EXPECT_TRUE(c.Has("shown")) << "still over budget, but the last frame needs it";
  EXPECT_EQ(c.bytes, 60u);
}

}  // namespace
}  // namespace groove
