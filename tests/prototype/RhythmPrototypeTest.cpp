// The rhythm prototype as a player meets it in its own scene: the drag and
// its limits, the rolls, the music timer's extra button, and the poses that
// hand the rolling buttons back.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "prototype/DanceMoveButton.h"
#include "prototype/NubiControllerMobile.h"
#include "prototype/PlayButton.h"
#include "prototype/RythmManager.h"
#include "prototype/nubiScript.h"
#include "support/TestWorld.h"

namespace groove {
namespace {

class PrototypeScene : public ::testing::Test {
 protected:
  PrototypeScene() : world("scenes/prototype.json") {
    Scene& s = world.scene();
    controller = s.FindObjectOfType<NubiControllerMobile>();
    nubi = controller ? controller->nubi.get() : nullptr;
    animator = controller ? controller->nubiAnimator.get() : nullptr;
    script = s.FindObjectOfType<nubiScript>();
    rythm = s.FindObjectOfType<RythmManager>();
    world.Frame();  // starts everything
  }
  void SetUp() override { ASSERT_TRUE(controller && nubi && animator && script && rythm); }

  // The live object of that name (the extra button's template shares it).
  GameObject* Named(const char* name) {
    GameObject* go = world.scene().Find(name);
    return go ? go : world.scene().FindIncludingInactive(name);
  }
  DanceMoveButton* MoveButton(const char* name) {
    GameObject* go = Named(name);
    return go ? go->GetComponent<DanceMoveButton>() : nullptr;
  }
  Button* ButtonOf(const char* name) {
    GameObject* go = Named(name);
    return go ? go->GetComponent<Button>() : nullptr;
  }
  void Press(const char* name) {
    Button* b = ButtonOf(name);
    ASSERT_NE(b, nullptr) << name;
    b->Click();
  }
  void Play() {
    Press("Play");
    world.Frame();
  }
  void PlaceAt(float x) { nubi->SetPosition({x, nubi->position().y, 0}); }
  float X() const { return nubi->position().x; }
  // Frames until the running roll stops moving her, at most `limit`.
  int RollFrames(int limit = 100) {
    int moves = 0;
    while ((controller->rollR || controller->rollL) && moves <= limit) {
      const float before = X();
      world.Frame();
      if (X() != before) ++moves;
    }
    return moves;
  }
  void Drag(float fromX, float toX) {
    const float y = 900;
    world.TouchFrame(TouchPhase::Began, fromX, y);
    world.TouchFrame(TouchPhase::Moved, toX, y);
    world.TouchFrame(TouchPhase::Ended, toX, y);
  }
  // Runs frames until the pose has played out and she falls again.
  bool UntilFalling(int limit = 400) {
    for (int i = 0; i < limit; ++i) {
      if (animator->IsInState("Falling") && animator->GetInteger("Test") == 0) return true;
      world.Frame();
    }
    return false;
  }

  test::TestWorld world;
  NubiControllerMobile* controller = nullptr;
  GameObject* nubi = nullptr;
  Animator* animator = nullptr;
  nubiScript* script = nullptr;
  RythmManager* rythm = nullptr;
};

// The right limit comes from the camera's angle and the screen's aspect; the
// scene's angle makes it the visible half-width less one unit on any
// portrait screen.
TEST(NubiControllerMobileLimitTest, RightLimitFollowsFieldOfViewAndAspect) {
  struct Case {
    int w, h;
    float fov;
    float width;
  } cases[] = {
      {1080, 1920, 0.34377364f, 3.375f},
      {720, 1600, 0.34377364f, 2.7f},
      {1080, 1080, 0.34377364f, 6.f},
      {1080, 1920, 60.f, 649.5191f},
  };
  for (const Case& c : cases) {
    test::TestWorld world;
    world.runtime().SetScreen(c.w, c.h);
    GameObject* cam = world.Create("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>()->fieldOfView = c.fov;
    auto* ctl = world.Create("Controller")->AddComponent<NubiControllerMobile>();
    EXPECT_NEAR(ctl->rightLimit, c.width - 1, 1e-4f * c.width) << c.w << "x" << c.h;
    EXPECT_NEAR(std::stof(std::string(world.runtime().log.Lines().back())), c.width,
                1e-4f * c.width);
  }
}

TEST_F(PrototypeScene, TheSceneLimitsAreTheScreenLessOneUnit) {
  EXPECT_NEAR(controller->rightLimit, 2.375f, 1e-5f);
  EXPECT_FLOAT_EQ(controller->leftLimit, -2.375f);
  EXPECT_FALSE(controller->startGame);
}

TEST_F(PrototypeScene, TouchesMoveHerOnlyAfterPlayAndByTheFingersTravel) {
  const float x0 = X();
  Drag(540, 740);
  EXPECT_FLOAT_EQ(X(), x0);

  Play();
  EXPECT_TRUE(controller->startGame);
  EXPECT_TRUE(world.scene().Find("Buttons"));
  EXPECT_EQ(world.scene().Find("Play"), nullptr);
  EXPECT_TRUE(rythm->audioSource->isPlaying);

  // 200 pixels on a 1080-wide screen that shows 6.75 units.
  const float units = 200 * 6.75f / 1080;
  Drag(540, 740);
  EXPECT_NEAR(X(), x0 + units, 1e-4f);
  // Relative: a new touch elsewhere keeps her where she is until it moves.
  world.TouchFrame(TouchPhase::Began, 100, 300);
  EXPECT_NEAR(X(), x0 + units, 1e-4f);
  world.TouchFrame(TouchPhase::Moved, 50, 300);
  EXPECT_NEAR(X(), x0 + units - 50 * 6.75f / 1080, 1e-4f);
}

TEST_F(PrototypeScene, PastALimitSheIsPutBackAndTheDragWaits) {
  Play();
  const float y = nubi->position().y;
  PlaceAt(controller->rightLimit + 0.5f);
  world.Frame();
  EXPECT_FLOAT_EQ(X(), controller->rightLimit);
  EXPECT_FLOAT_EQ(nubi->position().y, y);
  EXPECT_FLOAT_EQ(nubi->position().z, -0.4f);

  PlaceAt(controller->leftLimit - 2);
  world.Frame();
  EXPECT_FLOAT_EQ(X(), controller->leftLimit);

  // A drag that begins while she is outside does not move her that frame;
  // she is only clamped.
  world.TouchFrame(TouchPhase::Began, 540, 900);
  PlaceAt(controller->rightLimit + 1);
  world.TouchFrame(TouchPhase::Moved, 300, 900);
  EXPECT_FLOAT_EQ(X(), controller->rightLimit);
}

TEST_F(PrototypeScene, TheMusicAddsOneButtonAfterTenSeconds) {
  Play();
  AudioSource* music = rythm->audioSource.get();
  auto copies = [&] {
    int n = 0;
    for (GameObject* child : rythm->canvas->children()) n += child->name == "Star Button";
    return n;
  };
  music->time = 9.9f;
  rythm->AudioTest();
  EXPECT_EQ(copies(), 0);
  music->time = 10.1f;
  rythm->AudioTest();
  EXPECT_EQ(copies(), 1);
  music->time = 12.f;
  rythm->AudioTest();
  rythm->AudioTest();
  EXPECT_EQ(copies(), 1);

  // The copy is live and wired to the heroine.
  GameObject* star = world.scene().Find("Star Button");
  ASSERT_NE(star, nullptr);
  EXPECT_EQ(star->GetComponent<DanceMoveButton>()->nubiController.get(), controller);
}

TEST_F(PrototypeScene, TheBeatCallsTheTimerWhileTheMusicPlays) {
  Play();
  world.Frames(11 * 60);
  EXPECT_NE(world.scene().Find("Star Button"), nullptr);
}

// Steps of 0.1 in single precision: from 0 the tenth step lands just past 1;
// from 2 the tenth falls just short of 3, so an eleventh is taken.
TEST_F(PrototypeScene, ARollIsOneUnitInStepsOfATenth) {
  controller->leftLimit = -10;
  controller->rightLimit = 10;
  struct Case {
    float start;
    int direction;
    int frames;
    float end;
  } cases[] = {{0, 1, 10, 1.0000001f}, {2, 1, 11, 3.1f}, {0, -1, 10, -1.0000001f}};
  for (const Case& c : cases) {
    PlaceAt(c.start);
    controller->StartRoll(c.direction);
    EXPECT_EQ(RollFrames(), c.frames) << c.start;
    EXPECT_NEAR(X(), c.end, 1e-5f) << c.start;
  }
  EXPECT_FLOAT_EQ(1.0000001f, [] {
    float x = 0;
    for (int i = 0; i < 10; ++i) x += 0.1f;
    return x;
  }());
}

TEST_F(PrototypeScene, RollsRunBeforePlayToo) {
  PlaceAt(0);
  Press("Fox Button");
  EXPECT_EQ(RollFrames(), 10);
  EXPECT_NEAR(X(), 1.0000001f, 1e-6f);
}

// A roll toward a limit closer than one unit stops at the limit: aimed
// past it, the clamp would put her back every frame, the roll would never
// end, and the drag (which waits while she stands outside) would be locked.
TEST_F(PrototypeScene, ARollTowardALimitEndsThereAndTheDragWorksAgain) {
  Play();
  const float right = controller->rightLimit;
  for (float start : {right - 0.45f, right}) {
    PlaceAt(start);
    controller->StartRoll(1);
    EXPECT_FLOAT_EQ(controller->conditionalPosition, right);
    RollFrames();
    world.Frame();
    EXPECT_FALSE(controller->rollR) << start;
    EXPECT_FLOAT_EQ(X(), right) << start;
  }
  PlaceAt(controller->leftLimit + 0.3f);
  controller->StartRoll(-1);
  EXPECT_FLOAT_EQ(controller->conditionalPosition, controller->leftLimit);
  RollFrames();
  world.Frame();
  EXPECT_FALSE(controller->rollL);

  Drag(540, 640);
  EXPECT_GT(X(), controller->leftLimit + 0.5f);
}

TEST_F(PrototypeScene, ARollingButtonWaitsForItsPoseToEnd) {
  Play();
  Button* fox = ButtonOf("Fox Button");
  Press("Fox Button");
  EXPECT_FALSE(fox->interactable);
  EXPECT_EQ(script->buttonToEnable.get(), fox);
  EXPECT_EQ(animator->GetInteger("Test"), 1);
  world.Frame();
  EXPECT_TRUE(animator->IsInState("Fox Pose"));
  ASSERT_TRUE(UntilFalling());
  EXPECT_TRUE(fox->interactable);
  EXPECT_NEAR(X(), 1.0000001f, 1e-5f);
}

// Only the last rolling button is remembered: pressed during another's pose,
// it gets its hand back at the end, and the first stays non-interactable.
TEST_F(PrototypeScene, ASecondRollingButtonDuringAPoseLeavesTheFirstDisabled) {
  Play();
  Button* fox = ButtonOf("Fox Button");
  Button* spin = ButtonOf("Spin Button");
  Press("Fox Button");
  world.Frames(5);
  Press("Spin Button");
  ASSERT_TRUE(UntilFalling());
  EXPECT_TRUE(spin->interactable);
  EXPECT_FALSE(fox->interactable);
}

TEST_F(PrototypeScene, APoseOnlyButtonNeitherRollsNorDisables) {
  Play();
  const float x0 = X();
  Press("Break Button");
  EXPECT_TRUE(ButtonOf("Break Button")->interactable);
  world.Frame();
  EXPECT_TRUE(animator->IsInState("Break Pose"));
  ASSERT_TRUE(UntilFalling());
  EXPECT_FLOAT_EQ(X(), x0);
  EXPECT_EQ(script->buttonToEnable.get(), nullptr);
}

TEST_F(PrototypeScene, TheSecretPoseChainsIntoItsFinish) {
  Play();
  Press("Secret Button");
  bool finished = false;
  for (int i = 0; i < 200 && !finished; ++i) {
    world.Frame();
    finished = animator->IsInState("Secret Finish");
  }
  EXPECT_TRUE(finished);
  EXPECT_EQ(animator->GetInteger("Test"), 5);
  EXPECT_TRUE(UntilFalling());

  script->SetDanceMove2(-42);  // whatever its argument
  EXPECT_EQ(animator->GetInteger("Test"), 5);
}

TEST_F(PrototypeScene, ReturnToFallingButtonSetsTestToZero) {
  Play();
  Press("Break Button");
  world.Frames(3);
  MoveButton("Break Button")->ReturnToFalling();
  EXPECT_EQ(animator->GetInteger("Test"), 0);
  world.Frame();
  EXPECT_TRUE(animator->IsInState("Falling"));
}

// The pose's end hands back a button only when there is one: none before any
// rolling button was pressed, none once the button that started it is gone.
TEST_F(PrototypeScene, APoseEndWithNoButtonOrAGoneButtonHandsNothingBack) {
  Play();
  EXPECT_FALSE(script->buttonToEnable.IsSet());
  script->ReturnToFallingAnimation();
  EXPECT_TRUE(animator->IsInState("Falling"));
  EXPECT_EQ(animator->GetInteger("Test"), 0);

  rythm->audioSource->time = 10.5f;
  rythm->AudioTest();
  Press("Star Button");  // a second fox pose and a roll, and the button goes
  EXPECT_TRUE(script->buttonToEnable.IsSet());
  world.Frame();
  EXPECT_EQ(world.scene().Find("Star Button"), nullptr);
  EXPECT_EQ(script->buttonToEnable.get(), nullptr);
  EXPECT_TRUE(animator->IsInState("Fox Pose 2"));
  ASSERT_TRUE(UntilFalling());
  for (const char* name : {"Fox Button", "Spin Button", "Break Button", "Secret Button"})
    EXPECT_TRUE(ButtonOf(name)->interactable) << name;
}

TEST_F(PrototypeScene, TheSceneLoadsByItsBuildIndex) {
  test::TestWorld other;
  other.runtime().scenes.LoadBuildList("");
  other.runtime().scenes.LoadNow(4);
  EXPECT_EQ(other.scene().name(), "prototype");
  EXPECT_NE(other.scene().FindObjectOfType<PlayButton>(), nullptr);
  // The back key leads home to the game scene.
  other.BackFrame();
  for (int i = 0; i < 30 && other.scene().buildIndex != 1; ++i) other.Frame();
  EXPECT_EQ(other.scene().buildIndex, 1);
}

}  // namespace
}  // namespace groove
