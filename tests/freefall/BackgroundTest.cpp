// The scrolling background: speed-driven layers (rise, drift, stop), the
// two kinds of tile wrap, the rocking note and the reward coin's flight.
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/RectTransform.h"
#include "freefall/CoinBehavior.h"
#include "freefall/NotesDecoration1.h"
#include "freefall/ParallaxScrolling.h"
#include "freefall/RepeatingObjectSimple.h"
#include "freefall/RepetingObject.h"
#include "freefall/ScrollingObject.h"
#include "freefall/ScrollingObjectSimple.h"
#include "run/MyGameManager.h"
#include "support/TestWorld.h"

namespace groove {
namespace {

class BackgroundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gm = world.Create("GameManager")->AddComponent<MyGameManager>();
    // The layers only read the manager's fields. With the component off, its own frame code
    // doesn't change the values the tests set by hand.
    gm->SetEnabled(false);
    // The two speeds differ so that a layer reading the wrong one is noticed: the parallax layer
    // must follow the 3 and the scrolling layer the 5.
    gm->currentSpeedDifficulty = 5;
    gm->currentParallaxSpeed = 3;
    GameObject* a = world.Create("Parallax");
    parallax = a->AddComponent<ParallaxScrolling>();
    parallax->rb = a->AddComponent<Rigidbody2D>();
    parallax->gameManager = gm;
    GameObject* b = world.Create("Scrolling");
    scrolling = b->AddComponent<ScrollingObject>();
    scrolling->rb = b->AddComponent<Rigidbody2D>();
    scrolling->gameManager = gm;
  }
  test::TestWorld world;
  MyGameManager* gm = nullptr;
  ParallaxScrolling* parallax = nullptr;
  ScrollingObject* scrolling = nullptr;
};

TEST_F(BackgroundTest, LayersRiseInARunDriftInTheMenuAndStopAtDeathOrInTheStore) {
  world.Frame(0);  // Start: the menu drift
  EXPECT_EQ(parallax->rb->velocity, (Vec2{-3, 0}));
  EXPECT_EQ(scrolling->rb->velocity, (Vec2{-5, 0}));

  parallax->otherMenuActive = scrolling->otherMenuActive = true;  // the store opens
  world.Frame(0.02);
  EXPECT_EQ(parallax->rb->velocity, (Vec2{0, 0}));
  EXPECT_EQ(scrolling->rb->velocity, (Vec2{0, 0}));
  parallax->otherMenuActive = scrolling->otherMenuActive = false;
  world.Frame(0.02);
  EXPECT_EQ(parallax->rb->velocity, (Vec2{-3, 0})) << "closing it resumes the drift";

  gm->gameStarted = true;
  // Only one of the two speeds changes, so the parallax layer must stay at 3 while the other goes
  // to 7.5.
  gm->currentSpeedDifficulty = 7.5f;  // each source read afresh every step
  world.Frame(0.02);
  EXPECT_EQ(parallax->rb->velocity, (Vec2{0, 3}));
  EXPECT_EQ(scrolling->rb->velocity, (Vec2{0, 7.5f}));

  gm->dead = true;
  world.Frame(0.02);
  // The position is taken after the step in which the layers saw the death, so the twenty frames
  // that follow must not move it at all.
  const Vec3 at = scrolling->gameObject().position();
  world.Frames(20);
  EXPECT_EQ(parallax->rb->velocity, (Vec2{0, 0}));
  EXPECT_EQ(scrolling->gameObject().position(), at) << "still until dead is cleared";
  gm->dead = false;
  world.Frame(0.02);
  EXPECT_EQ(scrolling->rb->velocity, (Vec2{0, 7.5f}));
}

TEST_F(BackgroundTest, SimpleLayerRisesAtItsOwnSpeedAndWrapsByWholeTiles) {
  GameObject* tile = world.Create("Sky");
  auto* mover = tile->AddComponent<ScrollingObjectSimple>();
  mover->rb = tile->AddComponent<Rigidbody2D>();
  mover->speed = 10;
  auto* wrap = tile->AddComponent<RepeatingObjectSimple>();
  auto* box = tile->AddComponent<BoxCollider2D>();
  box->size = {10.8f, 4};
  // The wrap needs only the box's size, which can be read while the collider is off.
  box->SetEnabled(false);
  wrap->bgCollider = box;
  wrap->lenghtMultiplier = 2;
  // The tile starts just below its height of 4, so the first step of 10 * 0.02 = 0.2 carries it
  // over the limit.
  tile->localPosition = {1, 3.9f, 0};
  world.Frame(0);
  EXPECT_FLOAT_EQ(wrap->bgVerticalLenght, 4);
  world.Frame(0.02);  // 4.1 after the move; the wrap waits for the next step
  world.Frame(0.02);
  // The second step brings the tile to 4.3, and the wrap takes off two heights of 4, leaving -3.7.
  // Subtracting a distance keeps the overshoot, where setting a fixed position would lose it and
  // open a gap between tiles.
  EXPECT_NEAR(tile->position().y, 4.3f - 8, 1e-4);
  EXPECT_FLOAT_EQ(tile->position().x, 1);
}

TEST_F(BackgroundTest, TwoWayTileWrapsVerticallyInARunAndSidewaysInTheMenu) {
  GameObject* tile = world.Create("Clouds");
  auto* wrap = tile->AddComponent<RepetingObject>();
  auto* box = tile->AddComponent<BoxCollider2D>();
  box->size = {10.8f, 19.2f};
  box->SetEnabled(false);
  wrap->bgCollider = box;
  wrap->gameManager = gm;
  // The box is 10.8 wide and 19.2 high, so -11 and 20 both lie past a wrap limit. Only the run
  // state then decides which axis moves, by two widths (21.6) or two heights (38.4).
  tile->localPosition = {-11, 20, 0};  // out on both sides
  world.Frame(0);
  EXPECT_EQ(tile->position(), (Vec3{-11 + 21.6f, 20, 0})) << "menu: sideways only";
  tile->localPosition = {-11, 20, 0};
  gm->gameStarted = true;
  world.Frame(0);
  EXPECT_EQ(tile->position(), (Vec3{-11, 20 - 38.4f, 0})) << "run: down by two tile heights";
}

TEST_F(BackgroundTest, NoteRocksOnRealTimeEvenWhenTimeStands) {
  GameObject* note = world.Create("Note");
  auto* rock = note->AddComponent<NotesDecoration1>();
  rock->me = note->AddComponent<RectTransform>();
  // Scaled time no longer advances from here, so any rocking must come from unscaled time.
  world.runtime().time.timeScale = 0;
  // The limits are strict. Four quarters make exactly 1 s and change nothing, and the fifth tips
  // the note to -20. Likewise it holds at exactly 2 s, then at 2.25 s swings to 20 and the timer
  // starts again from 0.
  world.Frames(4, 0.25);  // 1 s: not past it yet
  EXPECT_EQ(rock->me->localRotation, 0);
  world.Frame(0.25);
  EXPECT_EQ(rock->me->localRotation, -20);
  world.Frames(3, 0.25);  // 2 s
  EXPECT_EQ(rock->me->localRotation, -20);
  world.Frame(0.25);
  EXPECT_EQ(rock->me->localRotation, 20);
  EXPECT_EQ(rock->timer, 0);
  rock->reverse = true;
  // The timer counts from 0 again, so these 1.25 s pass the first limit. Without the reversal the
  // note would now stand at -20.
  world.Frames(5, 0.25);
  EXPECT_EQ(rock->me->localRotation, 20) << "reversed: the other way";
}

TEST_F(BackgroundTest, RewardCoinStepsPerFrameAndAStepOfZeroNeverArrives) {
  GameObject* c = world.Create("Coin");
  auto* coin = c->AddComponent<CoinBehavior>();
  // The target is 5 units away, so a step of 1 covers a fifth of the way each frame. Four frames
  // reach (2.4, 3.2), and the fifth must land on the target exactly, not merely near it.
  coin->targetposition = {3, 4, 0};
  coin->speed = 1;
  world.runtime().time.timeScale = 0;  // a battle holds the world
  world.Frames(4);
  EXPECT_NEAR(c->position().x, 2.4f, 1e-5);
  EXPECT_NEAR(c->position().y, 3.2f, 1e-5);
  world.Frame();
  EXPECT_EQ(c->position(), (Vec3{3, 4, 0}));

  // A negative step must leave the coin where it is too, not send it away from the target.
  for (float step : {0.f, -1.f}) {
    c->localPosition = {0, 0, 0};
    coin->speed = step;
    world.Frames(30);
    EXPECT_EQ(c->position(), (Vec3{0, 0, 0})) << "step " << step;
  }
}

}  // namespace
}  // namespace groove
