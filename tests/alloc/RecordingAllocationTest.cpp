// Keeping the session's recording for a problem report takes no heap in a
// steady frame: a frame's line, touches and a real frame length included, is
// written into the room the kept text already has.
#include <gtest/gtest.h>

#include <vector>

#include "bench/CountingAllocator.h"
#include "hosts/common/InputRecorder.h"

namespace groove::host {
namespace {

TEST(RecordingAllocationTest, AKeptFrameTakesNoHeap) {
  InputRecorder rec;
  Recording header;
  rec.Keep(header, 8u << 20);
  Input in;
  in.SetScreen(1080, 1920);
  std::vector<Touch> touches = {Touch{0, {100.f, 200.25f}, {1.f, 0.5f}, TouchPhase::Moved},
                                Touch{1, {300.f, 400.f}, {0.f, -1.f}, TouchPhase::Stationary}};
  const auto frame = [&](int i) {
    touches[0].position.x = 100.f + i;
    touches[1].position.y = 400.f - i;
    in.SetFrame(touches, false);
    rec.Frame(in, 0.0166999999 + i * 1e-9);
    in.Clear();
    rec.Frame(in, Recording::kDefaultDt);  // idle, folded into the next line
  };
  frame(0);  // the reused entry's room for two touches
  const long long before = bench::Allocations();
  for (int i = 1; i < 200; ++i) frame(i);
  EXPECT_EQ(bench::Allocations() - before, 0);
  EXPECT_FALSE(rec.full());
}

}  // namespace
}  // namespace groove::host
