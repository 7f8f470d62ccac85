// The hosts' finger bookkeeping: ids as the game expects them, phases
// across frames, short taps, the mouse as the first finger, cancellation.
#include "engine/platform/TouchTracker.h"

#include <gtest/gtest.h>

namespace groove {
namespace {

std::vector<Touch> Frame(TouchTracker& t) {
  return t.BuildFrame();
}

TEST(TouchTrackerTest, ATapShorterThanAFrameStillBeginsThenEnds) {
  TouchTracker t;
  t.FingerDown(77, {10, 20});
  t.FingerUp(77, {10, 20});
  auto a = Frame(t);
  ASSERT_EQ(a.size(), 1u);
  EXPECT_EQ(a[0].phase, TouchPhase::Began);
  EXPECT_EQ(a[0].fingerId, 0);
  auto b = Frame(t);
  ASSERT_EQ(b.size(), 1u);
  EXPECT_EQ(b[0].phase, TouchPhase::Ended);
  EXPECT_TRUE(Frame(t).empty());
}

// A host may give a new finger the identifier of one lifted in the same
// frame (SDL and browsers may reuse them): the lifted one still ends, the new one
// begins beside it.
TEST(TouchTrackerTest, AnIdentifierUsedAgainWithinAFrameIsANewFinger) {
  TouchTracker t;
  t.FingerDown(5, {1, 1});
  Frame(t);
  t.FingerUp(5, {2, 2});
  t.FingerDown(5, {7, 7});
  auto a = Frame(t);
  ASSERT_EQ(a.size(), 2u);
  EXPECT_EQ(a[0].phase, TouchPhase::Ended);
  EXPECT_EQ(a[0].fingerId, 0);
  EXPECT_EQ(a[1].phase, TouchPhase::Began);
  EXPECT_EQ(a[1].fingerId, 1);  // 0 is still the lifted finger's this frame
  EXPECT_FLOAT_EQ(a[1].position.x, 7);
  t.FingerMove(5, {8, 7});  // moves the new finger
  auto b = Frame(t);
  ASSERT_EQ(b.size(), 1u);
  EXPECT_EQ(b[0].phase, TouchPhase::Moved);
  EXPECT_EQ(b[0].fingerId, 1);
}

TEST(TouchTrackerTest, FingersKeepTheLowestFreeIdWhileDown) {
  TouchTracker t;
  t.FingerDown(500, {1, 1});
  t.FingerDown(501, {2, 2});
  auto a = Frame(t);
  ASSERT_EQ(a.size(), 2u);
  EXPECT_EQ(a[0].fingerId, 0);
  EXPECT_EQ(a[1].fingerId, 1);
  t.FingerUp(500, {1, 1});
  Frame(t);  // the first finger's end
  t.FingerDown(502, {3, 3});
  t.FingerMove(501, {5, 2});
  auto b = Frame(t);
  ASSERT_EQ(b.size(), 2u);
  for (const Touch& touch : b) {
    if (touch.phase == TouchPhase::Began) {
      EXPECT_EQ(touch.fingerId, 0);  // the first finger's id is free again
    } else {
      EXPECT_EQ(touch.fingerId, 1);
      EXPECT_EQ(touch.phase, TouchPhase::Moved);
      EXPECT_FLOAT_EQ(touch.deltaPosition.x, 3);
    }
  }
  auto c = Frame(t);
  for (const Touch& touch : c) EXPECT_EQ(touch.phase, TouchPhase::Stationary);
}

TEST(TouchTrackerTest, TheMouseIsTheFirstFingerAndBlurCancelsEverything) {
  TouchTracker t;
  t.MouseDown({4, 4});
  auto a = Frame(t);
  ASSERT_EQ(a.size(), 1u);
  EXPECT_EQ(a[0].fingerId, 0);
  EXPECT_EQ(a[0].phase, TouchPhase::Began);
  t.FingerDown(9, {8, 8});
  t.MouseMove({6, 4});
  auto b = Frame(t);
  ASSERT_EQ(b.size(), 2u);
  EXPECT_EQ(b[0].phase, TouchPhase::Moved);
  EXPECT_EQ(b[1].fingerId, 1);  // 0 is the mouse's while its button is held
  t.CancelAll();
  auto c = Frame(t);
  ASSERT_EQ(c.size(), 2u);
  for (const Touch& touch : c) EXPECT_EQ(touch.phase, TouchPhase::Canceled);
  EXPECT_TRUE(Frame(t).empty());
  EXPECT_EQ(t.fingersDown(), 0);
}

TEST(TouchTrackerTest, RepeatedOrUnknownEventsChangeNothing) {
  TouchTracker t;
  t.FingerMove(3, {1, 1});
  t.FingerUp(3, {1, 1});
  EXPECT_TRUE(Frame(t).empty());
  t.FingerDown(3, {1, 1});
  t.FingerDown(3, {9, 9});  // a repeated down keeps the first
  auto a = Frame(t);
  ASSERT_EQ(a.size(), 1u);
  EXPECT_FLOAT_EQ(a[0].position.x, 1);
  // More fingers than are tracked: the extra ones are not seen, nothing breaks.
  for (std::int64_t i = 10; i < 30; ++i) t.FingerDown(i, {0, 0});
  EXPECT_EQ(static_cast<int>(Frame(t).size()), TouchTracker::kMaxFingers);
}

}  // namespace
}  // namespace groove
