// Gesture input: set-up from the screen, drag and swipe movement with their
// limits, the free-fall words, the drill's start and the dance-mode words.
#include <gtest/gtest.h>

#include "freefall/FreefallWorld.h"

namespace groove {
namespace {

using test::FreefallWorld;

// A screen size in pixels with the swipe thresholds in pixels and the right limit in world units
// expected for it.
struct ScreenCase {
  int w, h;
  float sensH, sensV, rightLimit;
};

class InputSetUpTest : public ::testing::TestWithParam<ScreenCase> {};

// No frame runs between construction and the checks, so the values must be ready as soon as the
// world is built.
TEST_P(InputSetUpTest, ThresholdsAndLimitsComeFromTheScreen) {
  const ScreenCase c = GetParam();
  FreefallWorld f(c.w, c.h);
  EXPECT_EQ(f.input->gestureSensibilityH, c.sensH);
  EXPECT_EQ(f.input->gestureSensibilityV, c.sensV);
  // The limit lies one unit inside the screen edge: 1080 x 1920 gives 3.375 - 1 = 2.375. On the
  // 200 pixel wide screen the edge is at 0.625, so the right limit becomes -0.375 and the two
  // limits change sides.
  EXPECT_NEAR(f.input->rightLimit, c.rightLimit, 1e-5);
  EXPECT_NEAR(f.input->leftLimit, -c.rightLimit, 1e-5);
  EXPECT_TRUE(f.input->consistentDrag);
}

// Camera half height 6: the right edge is at (w / 2) / (h / 12) world units.
INSTANTIATE_TEST_SUITE_P(Screens, InputSetUpTest,
                         ::testing::Values(ScreenCase{1080, 1920, 12, 24, 2.375f},
                                           ScreenCase{720, 1920, 9, 24, 1.25f},
                                           ScreenCase{200, 1920, 0, 24, -0.375f},
                                           ScreenCase{1080, 2340, 12, 30, 540.f * 12 / 2340 - 1},
                                           ScreenCase{239, 425, 0, 0, 119.5f * 12 / 425 - 1}));

// Starts with the run going and the tutorial done, in the default drag mode. Tests for swipe
// movement switch the mode first.
class InputTest : public ::testing::Test {
 protected:
  void SetUp() override { f.StartRun(); }
  // Feeds one touch and runs one frame, so consecutive calls are consecutive frames. The name
  // hides the engine's Touch type inside this fixture, which is why a test that needs the type
  // writes ::groove::Touch.
  void Touch(TouchPhase p, float x, float y) { f.world.TouchFrame(p, x, y); }
  float X() const { return f.heroine->position().x; }
  FreefallWorld f;  // 1080 x 1920: 160 pixels per world unit
};

TEST_F(InputTest, DragFollowsTheFingerScaledAndReturnsToTheStartY) {
  f.input->movementSpeed = 2;
  Touch(TouchPhase::Began, 540, 960);
  // Moves her off the y of 3 that was stored when the touch began, so the check below can tell a
  // restored y from an untouched one.
  f.heroine->localPosition.y = 2.5f;  // something else moved her meanwhile
  Touch(TouchPhase::Moved, 540 + 80, 1100);
  EXPECT_NEAR(X(), 80.f / 160 * 2, 1e-5);
  EXPECT_FLOAT_EQ(f.heroine->position().y, 3) << "back to the y she had when the touch began";
  EXPECT_EQ(f.input->currentGestureH, "") << "drag mode writes no horizontal word";
  EXPECT_EQ(f.input->currentGestureV, "up") << "the vertical word still comes";
  // 40 pixels left of the anchor at 540 give -40 / 160 * 2 = -0.5. Counting from the previous
  // finger position instead would give -120 / 160 * 2 = -1.5.
  Touch(TouchPhase::Moved, 540 - 40, 1100);
  EXPECT_NEAR(X(), -40.f / 160 * 2, 1e-5) << "travel counts from where the touch began";
}

TEST_F(InputTest, DragPastALimitRestsOnItAndABeyondStartIsOnlyClamped) {
  Touch(TouchPhase::Began, 540, 960);
  Touch(TouchPhase::Moved, 1080, 960);  // 3.375 units: past the limit
  EXPECT_FLOAT_EQ(X(), f.input->rightLimit);
  // She rests exactly on the limit here, and that must still count as inside; otherwise dragging
  // would stay blocked once she touched the edge.
  Touch(TouchPhase::Moved, 1070, 960);  // on the limit (inclusive): dragged, clamped again
  EXPECT_FLOAT_EQ(X(), f.input->rightLimit);
  // The finger is 160 pixels right of the anchor, which is one unit.
  Touch(TouchPhase::Moved, 700, 960);  // back inside: follows again
  EXPECT_NEAR(X(), 1, 1e-5);

  // Beyond the limit the drag step is skipped. The finger is back on the anchor, so a drag would
  // have put her at 0 and the result tells the two paths apart.
  f.heroine->localPosition.x = 3;  // starts the frame beyond the limit
  Touch(TouchPhase::Moved, 540, 960);
  EXPECT_FLOAT_EQ(X(), f.input->rightLimit) << "not dragged to 0, only clamped";
  f.heroine->localPosition.x = -3;
  Touch(TouchPhase::Moved, 600, 960);
  EXPECT_FLOAT_EQ(X(), f.input->leftLimit);
}

TEST_F(InputTest, DragBeforeTheRunTakesTheAnchorButDoesNotMove) {
  f.gm->gameStarted = false;
  Touch(TouchPhase::Began, 540, 960);
  Touch(TouchPhase::Moved, 700, 960);
  EXPECT_FLOAT_EQ(X(), 0);
  // Pixel 540 is the middle of the screen and converts to world x 0, so the anchor was recorded
  // even though she may not move yet.
  EXPECT_NEAR(f.input->newTouchPositionConverted.x, 0, 1e-5);
  f.gm->gameStarted = true;
  // Anchor 540 and finger 620 give 80 / 160 = 0.5. An anchor taken only after the start, at pixel
  // 700, would have sent her left.
  Touch(TouchPhase::Moved, 620, 960);
  EXPECT_NEAR(X(), 0.5f, 1e-5) << "the anchor from before the start still counts";
}

// Swipe mode turns finger speed into a word, and the word moves her one fixed step per frame. The
// threshold applies to the travel since the previous frame and must be exceeded, not just met.
TEST_F(InputTest, SwipeModeStepsPerFrameUntilPastTheLimitWithoutClamp) {
  f.input->ChangeControlSettings();
  ASSERT_FALSE(f.input->consistentDrag);
  f.input->movementSpeed = 0.5f;
  Touch(TouchPhase::Began, 540, 960);
  Touch(TouchPhase::Moved, 552, 960);  // exactly the threshold of 12: no word
  EXPECT_EQ(f.input->currentGestureH, "");
  EXPECT_FLOAT_EQ(X(), 0);
  Touch(TouchPhase::Moved, 565, 960);  // 13 pixels this frame
  EXPECT_EQ(f.input->currentGestureH, "right");
  EXPECT_FLOAT_EQ(X(), 0.5f);
  // From 0.5 she steps to 1, 1.5, 2 and 2.5. The limit is checked before the step and the result
  // is not clamped, so the last step may carry her past 2.375.
  f.world.Frames(10);  // no touch: the word holds and keeps her moving
  EXPECT_FLOAT_EQ(X(), 2.5f) << "one step beyond 2.375, then no further step";
  Touch(TouchPhase::Began, 540, 960);
  // The 20 pixels to the left replace the word, and the step in the same frame takes her from 2.5
  // to 2.
  Touch(TouchPhase::Moved, 520, 960);
  EXPECT_EQ(f.input->currentGestureH, "left");
  EXPECT_FLOAT_EQ(X(), 2) << "past the right limit, left still moves her";
  Touch(TouchPhase::Moved, 515, 960);  // slower than the threshold: word kept
  EXPECT_EQ(f.input->currentGestureH, "left");
  // A resting finger resets both words to none, while a slow one leaves them as they were.
  Touch(TouchPhase::Stationary, 515, 960);
  EXPECT_EQ(f.input->currentGestureH, "none");
  EXPECT_EQ(f.input->currentGestureV, "none");
  f.input->ChangeControlSettings();
  EXPECT_TRUE(f.input->consistentDrag);
}

// A cancelled touch does not clear the word. The frames with Moved, with Canceled and without a
// touch make one step each: 3 * -0.25 = -0.75.
TEST_F(InputTest, CancelledTouchKeepsTheSwipeWordMoving) {
  f.input->ChangeControlSettings();
  f.input->movementSpeed = 0.25f;
  Touch(TouchPhase::Began, 540, 960);
  Touch(TouchPhase::Moved, 500, 960);
  Touch(TouchPhase::Canceled, 500, 960);
  EXPECT_EQ(f.input->currentGestureH, "left");
  f.world.Frame();
  EXPECT_FLOAT_EQ(X(), -0.75f);
}

TEST_F(InputTest, OnlyTheFirstFingerIsRead) {
  Touch(TouchPhase::Began, 540, 960);
  ::groove::Touch first, second;
  first.phase = TouchPhase::Moved;
  first.position = {540, 960};
  second.phase = TouchPhase::Moved;
  // This finger is far from the first one's anchor on both axes, so reading it would show in her
  // position and in the vertical word.
  second.position = {900, 100};
  f.world.runtime().input.SetFrame({first, second}, false);
  f.world.Frame();
  // Removes the two hand-made touches so that they do not reach a later frame.
  f.world.runtime().input.Clear();
  EXPECT_FLOAT_EQ(X(), 0);
  EXPECT_EQ(f.input->currentGestureV, "");
}

TEST_F(InputTest, DownSwipeStartsTheDrillOnlyWithSomethingToSmash) {
  Touch(TouchPhase::Began, 540, 960);
  Touch(TouchPhase::Moved, 540, 930);  // 30 pixels down, threshold 24
  EXPECT_EQ(f.input->currentGestureV, "down") << "the word is written anyway";
  EXPECT_FALSE(f.input->drillActive) << "a clear screen: nothing to drill through";
  EXPECT_EQ(f.world.runtime().time.timeScale, 1);

  // A queued obstacle makes the screen count as not clear. The drill relies on the spawner's
  // report, which is renewed in the spawner's update, hence the extra frame before the next swipe.
  f.spawner->SpawnObstacle();  // something is queued
  f.world.Frame();             // the spawner reports it
  // The move in slot 1 selects the drill's animation; with 1 it is the fox one.
  f.panel->danceMoveIDSlot1 = 1;
  Touch(TouchPhase::Moved, 540, 900);
  EXPECT_TRUE(f.input->drillActive);
  EXPECT_EQ(f.animator->CurrentStateName(), "Falling Fast Fox");
  EXPECT_FLOAT_EQ(f.world.runtime().time.timeScale, f.gm->defaultTimeScale + 2);
}

TEST_F(InputTest, NoFreeFallInputDuringABattleAndNoneUntilItsGesturePhase) {
  // activateDanceMove stays false, which is the battle's intro: free-fall input is already off and
  // dance input is not yet on. DanceSwipeTest sets both flags to reach the gesture phase.
  f.dance->danceBattleStarted = true;
  Touch(TouchPhase::Began, 540, 960);
  Touch(TouchPhase::Moved, 900, 400);
  Touch(TouchPhase::Ended, 900, 400);
  EXPECT_FLOAT_EQ(X(), 0);
  EXPECT_EQ(f.input->currentGestureV, "");
  EXPECT_EQ(f.input->danceModeGestureH, "") << "intro still running: no input at all";
}

// Total travel in pixels from the point where the touch began, and the two words it must give.
// moved is false for a tap that ends without a Moved frame.
struct SwipeCase {
  float dx, dy;
  bool moved;
  const char* h;
  const char* v;
};

class DanceSwipeTest : public ::testing::TestWithParam<SwipeCase> {};

TEST_P(DanceSwipeTest, FinishedSwipeGivesBothWords) {
  const SwipeCase c = GetParam();
  FreefallWorld f;
  f.StartRun();
  f.dance->danceBattleStarted = true;
  f.dance->activateDanceMove = true;
  f.world.TouchFrame(TouchPhase::Began, 500, 900);
  // The travel is split over two frames, so the case of 151 pixels moves only 75.5 in each. It
  // still gives its words, which shows that the whole distance counts and not the speed.
  if (c.moved) {
    f.world.TouchFrame(TouchPhase::Moved, 500 + c.dx / 2, 900 + c.dy / 2);
    f.world.TouchFrame(TouchPhase::Moved, 500 + c.dx, 900 + c.dy);
  }
  EXPECT_EQ(f.input->danceModeGestureH, "") << "nothing before the finger lifts";
  f.world.TouchFrame(TouchPhase::Ended, 500 + c.dx, 900 + c.dy);
  EXPECT_EQ(f.input->danceModeGestureH, c.h);
  EXPECT_EQ(f.input->danceModeGestureV, c.v);
  // The travel values are whole numbers and the log text is searched for them without decimals.
  // to_string on the float itself would give 150.000000.
  auto num = [](float v) {
    std::string s = std::to_string(static_cast<int>(v));
    return s;
  };
  const Log& log = f.world.runtime().log;
  EXPECT_TRUE(log.Contains(std::string(c.h) + " because the value was:" + num(c.moved ? c.dx : 0)));
  EXPECT_TRUE(log.Contains(std::string(c.v) + " because the value was:" + num(c.moved ? c.dy : 0)));
}

// The distance must exceed 150 pixels: 150 gives none, 151 gives a word. Both axes are judged on
// their own, so a diagonal swipe yields two words and a straight one yields one word and none.
INSTANTIATE_TEST_SUITE_P(Swipes, DanceSwipeTest,
                         ::testing::Values(SwipeCase{150, -150, true, "none", "none"},
                                           SwipeCase{-150, 150, true, "none", "none"},
                                           SwipeCase{200, -200, true, "right", "down"},
                                           SwipeCase{-151, 151, true, "left", "up"},
                                           SwipeCase{0, 300, true, "none", "up"},
                                           SwipeCase{0, 0, false, "none", "none"}));

// A scene that starts with a real gesture word would act as if the player had already swiped. Only
// the neutral values none and the empty string pass here.
TEST(InputManagerLoadTest, AGestureWordAsStartValueIsALoadError) {
  InputManager m;
  m.currentGestureV = "down";
  EXPECT_THROW(m.Validate(), LoadError);
  m.currentGestureV = "none";
  m.danceModeGestureH = "";
  EXPECT_NO_THROW(m.Validate());
}

TEST(InputManagerLoadTest, TheTouchRecordPrintsAndReadsBackAndRejectsAnUnknownPhase) {
  // Reading a field needs a LoadContext. The touch record refers to no objects, so a stub that
  // resolves everything to null is enough.
  struct NoContext : LoadContext {
    GameObject* ResolveObject(const std::string&) override { return nullptr; }
    GameObject* LoadPrefab(const std::string&) override { return nullptr; }
  } ctx;
  InputManager m;
  m.touch.fingerId = 2;
  m.touch.position = {10, 20};
  m.touch.phase = TouchPhase::Stationary;
  const FieldInfo* field = Registry::Get().Of<InputManager>()->FindField("touch");
  ASSERT_NE(field, nullptr);
  // The touch is runtime state: it can be printed and read back through the registry, but a scene
  // file may not set it.
  EXPECT_FALSE(field->sceneSettable);
  const Json printed = field->write(m);
  EXPECT_EQ(printed["phase"], "stationary");
  // A second object, so the values checked below can only have come from the printed JSON.
  InputManager copy;
  field->read(copy, printed, ctx);
  EXPECT_EQ(copy.touch.fingerId, 2);
  EXPECT_EQ(copy.touch.position, (Vec2{10, 20}));
  EXPECT_EQ(copy.touch.phase, TouchPhase::Stationary);
  // An unknown phase name and a value that is no object at all must both be refused rather than
  // leave a default in place.
  EXPECT_THROW(field->read(copy, Json{{"phase", "pressed"}}, ctx), LoadError);
  EXPECT_THROW(field->read(copy, Json(3), ctx), LoadError);
}

}  // namespace
}  // namespace groove
