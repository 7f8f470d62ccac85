// Touch phases from a host's pointer and the back key as the game reads them.
#include <gtest/gtest.h>

#include "engine/platform/PointerTracker.h"
#include "engine/platform/Touch.h"
#include "support/TestWorld.h"

namespace groove {
namespace {

TEST(TouchInputTest, PointerSamplesBecomeBeganMovedStationaryEndedThenNothing) {
  PointerTracker p;
  struct Step {
    bool down;
    Vec2 at;
    int count;
    TouchPhase phase;
    Vec2 delta;
  } steps[] = {
      {true, {10, 20}, 1, TouchPhase::Began, {0, 0}},
      {true, {15, 20}, 1, TouchPhase::Moved, {5, 0}},
      {true, {15, 20}, 1, TouchPhase::Stationary, {0, 0}},
      {false, {15, 25}, 1, TouchPhase::Ended, {0, 5}},
      {false, {15, 25}, 0, TouchPhase::Ended, {0, 0}},
  };
  int i = 0;
  for (const Step& s : steps) {
    // The delta is measured from the previous sample: (10, 20) to (15, 20) gives (5, 0). A release
    // that also moves still reports its last movement, here (0, 5).
    p.Sample(s.down, s.at);
    ASSERT_EQ(static_cast<int>(p.touches().size()), s.count) << "step " << i;
    // After the release the list is empty, so the phase and delta of the last step are
    // placeholders and must not be compared.
    if (s.count) {
      EXPECT_EQ(p.touches()[0].phase, s.phase) << "step " << i;
      EXPECT_EQ(p.touches()[0].deltaPosition, s.delta) << "step " << i;
      EXPECT_EQ(p.touches()[0].position, s.at) << "step " << i;
    }
    ++i;
  }
}

TEST(TouchInputTest, CancelEndsAHeldFingerAsCancelledAndAFreshPressBeginsAgain) {
  PointerTracker p;
  p.Sample(true, {1, 1});
  // Cancel changes the touch without a new sample. It also forgets the held finger, so the next
  // sample with the pointer down is Began and not Moved.
  p.Cancel();
  ASSERT_EQ(p.touches().size(), 1u);
  EXPECT_EQ(p.touches()[0].phase, TouchPhase::Canceled);
  p.Sample(true, {2, 2});
  EXPECT_EQ(p.touches()[0].phase, TouchPhase::Began);
}

class BackKeyReader : public Component {
 public:
  static void Describe(Schema<BackKeyReader>&) {}
  int backs = 0, touchFrames = 0;
  // Counts frames, not events: a key or touch that stayed visible for a second frame would raise
  // the totals above 1.
  void Update() override {
    backs += input().backKeyDown() ? 1 : 0;
    touchFrames += input().touchCount() > 0 ? 1 : 0;
  }
};
GROOVE_COMPONENT(BackKeyReader)

TEST(TouchInputTest, BackKeyReportsOnlyTheFrameItWentDown) {
  test::TestWorld world;
  auto* r = world.Create("reader")->AddComponent<BackKeyReader>();
  world.Frame();
  world.BackFrame();
  world.Frames(3);
  EXPECT_EQ(r->backs, 1);
  world.TouchFrame(TouchPhase::Began, 5, 5);
  world.Frame();
  EXPECT_EQ(r->touchFrames, 1) << "a touch lasts the frame it was reported in";
}

}  // namespace
}  // namespace groove
