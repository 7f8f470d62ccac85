// Writing a debug line takes no heap: the log keeps its lines in memory of
// its own, from the first line on, long lines and a full ring included.
#include <gtest/gtest.h>

#include <string>

#include "bench/CountingAllocator.h"
#include "engine/core/Log.h"

namespace groove {
namespace {

TEST(LogAllocationTest, WritingLinesTakesNoHeap) {
  Log log;
  size_t echoed = 0;
  log.SetSink([&](std::string_view line) { echoed += line.size(); });
  const std::string longLine(3000, 'x');
  const long long before = bench::Allocations();
  for (size_t i = 0; i < 2 * Log::kKeep; ++i) {
    log.Write("RGBA(1.000, 1.000, 1.000, 0.250)");
    log.Write(longLine);
  }
  EXPECT_EQ(bench::Allocations() - before, 0);
  EXPECT_EQ(echoed, 2 * Log::kKeep * (32 + longLine.size()));
  EXPECT_EQ(log.Lines().back(), longLine);
}

}  // namespace
}  // namespace groove
