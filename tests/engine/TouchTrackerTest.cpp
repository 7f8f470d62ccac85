// The hosts' finger bookkeeping: ids as the game expects them, phases
// across frames, short taps, the mouse as the first finger, cancellation.
#include "engine/platform/TouchTracker.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace groove {
namespace {

std::vector<Touch> Frame(TouchTracker& t) {
  return t.BuildFrame();
}

// The phase and finger id of each touch of a frame, in order.
using Seen = std::vector<std::pair<TouchPhase, int>>;
Seen Phases(const std::vector<Touch>& frame) {
  Seen seen;
  for (const Touch& touch : frame) seen.emplace_back(touch.phase, touch.fingerId);
  return seen;
}

TEST(TouchTrackerTest, ATapShorterThanAFrameStillBeginsThenEnds) {
  TouchTracker t;
  t.FingerDown(77, {10, 20});
  t.FingerUp(77, {10, 20});
  EXPECT_EQ(Phases(Frame(t)), (Seen{{TouchPhase::Began, 0}}));
  EXPECT_EQ(Phases(Frame(t)), (Seen{{TouchPhase::Ended, 0}}));
  EXPECT_TRUE(Frame(t).empty());
}

// A host may give a new finger the identifier of one lifted in the same
// frame (SDL and browsers may reuse them): the lifted one still ends, the
// new one begins beside it (0 is still the lifted finger's this frame).
TEST(TouchTrackerTest, AnIdentifierUsedAgainWithinAFrameIsANewFinger) {
  TouchTracker t;
  t.FingerDown(5, {1, 1});
  Frame(t);
  t.FingerUp(5, {2, 2});
  t.FingerDown(5, {7, 7});
  auto a = Frame(t);
  EXPECT_EQ(Phases(a), (Seen{{TouchPhase::Ended, 0}, {TouchPhase::Began, 1}}));
  ASSERT_EQ(a.size(), 2u);
  EXPECT_FLOAT_EQ(a[1].position.x, 7);
  t.FingerMove(5, {8, 7});  // moves the new finger
  EXPECT_EQ(Phases(Frame(t)), (Seen{{TouchPhase::Moved, 1}}));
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
  EXPECT_EQ(Phases(Frame(t)), (Seen{{TouchPhase::Began, 0}}));
  t.FingerDown(9, {8, 8});
  t.MouseMove({6, 4});
  // 0 is the mouse's while its button is held.
  EXPECT_EQ(Phases(Frame(t)), (Seen{{TouchPhase::Moved, 0}, {TouchPhase::Began, 1}}));
  t.CancelAll();
  EXPECT_EQ(Phases(Frame(t)), (Seen{{TouchPhase::Canceled, 0}, {TouchPhase::Canceled, 1}}));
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
