// The two standalone spawners (random template, random x, random delay,
// each behind its tutorial condition) and the tuning panel that edits the
// heroine's swipe threshold and speed while playing.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "freefall/DanceMovesSpawner.h"
#include "freefall/DevTools.h"
#include "freefall/EnemySpawner.h"
#include "freefall/FreefallWorld.h"

namespace groove {
namespace {

using test::FreefallWorld;

class StandaloneSpawnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Only the standalone spawners draw random numbers here.
    f.gm->SetEnabled(false);
    f.spawner->SetEnabled(false);
    GameObject* go = f.world.Create("Standalone");
    enemies = go->AddComponent<EnemySpawner>();
    enemies->gameManager = f.gm;
    enemies->minTimeToSpawn = 1;
    enemies->maxTimeToSpawn = 2;
    for (int i = 0; i < 3; ++i)
      enemies->Enemies.push_back(f.EnemyTemplate("standalone" + std::to_string(i)));
    pickups = go->AddComponent<DanceMovesSpawner>();
    pickups->gameManager = f.gm;
    pickups->minTimeToSpawn = 1;
    pickups->maxTimeToSpawn = 2;
    for (const char* name : {"MovePickup", "ElementPickup"}) {
      GameObject* t = f.world.scene().CreateTemplate(name);
      t->tag = "Pickup";
      pickups->danceMoves.push_back(t);
    }
    f.world.Frame();  // limits
    f.gm->gameStarted = true;
  }
  Random& rnd() { return f.world.runtime().random; }
  // Frames until an enemy is live, at most ten seconds' worth.
  int FramesUntilAnEnemy() {
    for (int n = 1; n <= 600; ++n) {
      f.world.Frame();
      if (f.Enemies() > 0) return n;
    }
    return -1;
  }
  // Seconds of frames at 1/60 s.
  void Run(double seconds) { f.world.Frames(static_cast<int>(seconds * 60 + 0.5)); }

  FreefallWorld f;
  EnemySpawner* enemies = nullptr;
  DanceMovesSpawner* pickups = nullptr;
};

TEST_F(StandaloneSpawnerTest, LimitsAreOneUnitInsideTheScreen) {
  EXPECT_NEAR(enemies->rightLimit, 2.375f, 1e-5f);
  EXPECT_NEAR(enemies->leftLimit, -2.375f, 1e-5f);
  EXPECT_NEAR(pickups->rightLimit, 2.375f, 1e-5f);
}

TEST_F(StandaloneSpawnerTest, NothingIsTimedOrSpawnedOutsideARun) {
  f.gm->gameStarted = false;
  f.gm->tutorialPhase = 1;
  f.gm->tutorialCompleted = true;
  Run(10);
  EXPECT_EQ(f.Enemies(), 0u);
  EXPECT_EQ(f.Count("Pickup"), 0u);
  EXPECT_EQ(rnd().Queued(), 0u);
  // Had the timer run, the first spawn would follow the first drawn delay at once.
  f.gm->gameStarted = true;
  rnd().Queue(0.0);  // enemy delay 1
  rnd().Queue(0.0);  // pickup delay 1
  f.world.Frame();
  EXPECT_EQ(f.Enemies(), 0u);
}

TEST_F(StandaloneSpawnerTest, AnEnemyComesAtTheDrawnDelayWithTheDrawnKindAndX) {
  f.gm->tutorialPhase = 1;
  rnd().Queue(0.5);  // delay 1.5
  rnd().Queue(0.7);  // kind 2 of 3
  rnd().Queue(1.0);  // x at the right limit
  // The first frame whose timer is past 1.5 s: 91 frames of 1/60 s.
  EXPECT_EQ(FramesUntilAnEnemy(), 91);
  ASSERT_EQ(f.Enemies(), 1u);
  GameObject& e = f.world.scene().FindObjectsOfType<EnemyBehaivior>()[0]->gameObject();
  EXPECT_EQ(e.name, "standalone2");
  EXPECT_NEAR(e.position().x, 2.375f, 1e-5f);
  EXPECT_FLOAT_EQ(e.position().y, -7.2f);
  EXPECT_EQ(rnd().Queued(), 0u);
  f.world.scene().Destroy(&e);

  // The timer starts again from 0 with a fresh delay.
  rnd().Queue(0.0);  // delay 1
  rnd().Queue(0.0);
  rnd().Queue(0.0);  // x at the left limit
  EXPECT_EQ(FramesUntilAnEnemy(), 61);
  GameObject& next = f.world.scene().FindObjectsOfType<EnemyBehaivior>()[0]->gameObject();
  EXPECT_EQ(next.name, "standalone0");
  EXPECT_NEAR(next.position().x, -2.375f, 1e-5f);
}

// The timer runs while the tutorial holds the spawner back, so the first
// spawn once it lets go can follow at once.
TEST_F(StandaloneSpawnerTest, EachWaitsForItsTutorialConditionWithItsTimerRunning) {
  f.gm->tutorialPhase = 0;
  f.gm->tutorialCompleted = false;
  Run(30);
  EXPECT_EQ(f.Enemies(), 0u);
  EXPECT_EQ(f.Count("Pickup"), 0u);
  EXPECT_EQ(rnd().Queued(), 0u);

  f.gm->tutorialPhase = 1;
  rnd().Queue(1.0);  // the longest delay, 2 s: long passed
  f.world.Frame();
  EXPECT_EQ(f.Enemies(), 1u);
  EXPECT_EQ(f.Count("Pickup"), 0u);  // still waits for the completed tutorial

  f.gm->tutorialCompleted = true;
  rnd().Queue(0.0);   // enemy delay 1, from a fresh timer
  rnd().Queue(1.0);   // pickup delay 2: its timer has run 30 s
  rnd().Queue(0.99);  // the element pickup
  f.world.Frame();
  EXPECT_EQ(f.Count("Pickup"), 1u);
  EXPECT_EQ(f.Enemies(), 1u);
}

// An empty template list has no index to draw: the spawner does nothing
// at its delay, and carries on once a designer gives it something.
TEST_F(StandaloneSpawnerTest, AnEmptyTemplateListSpawnsNothing) {
  f.gm->tutorialPhase = 1;
  f.gm->tutorialCompleted = true;
  enemies->Enemies.clear();
  pickups->danceMoves.clear();
  rnd().Queue(0.0);
  rnd().Queue(0.0);
  Run(5);
  EXPECT_EQ(f.Enemies(), 0u);
  EXPECT_EQ(f.Count("Pickup"), 0u);
  EXPECT_EQ(rnd().Queued(), 0u);  // two delays, no index or x

  enemies->Enemies.push_back(f.EnemyTemplate("late"));
  f.world.Frame();
  EXPECT_EQ(f.Enemies(), 1u);
}

TEST_F(StandaloneSpawnerTest, TheTimerStandsStillWhileTimeDoes) {
  f.gm->tutorialPhase = 1;
  rnd().Queue(0.0);  // delay 1
  f.world.runtime().time.timeScale = 0;
  Run(5);
  EXPECT_EQ(f.Enemies(), 0u);
  f.world.runtime().time.timeScale = 1;
  Run(1.1);
  EXPECT_EQ(f.Enemies(), 1u);
}

// The panel as the game scene holds it (debug builds).
class TuningPanelTest : public ::testing::Test {
 protected:
  TuningPanelTest() : world("scenes/game.json") {
    tools = world.scene().FindObjectOfType<DevTools>();
    world.Frame();
  }
  void SetUp() override {
    ASSERT_NE(tools, nullptr);
    ASSERT_TRUE(tools->inputManager && tools->hSensibilitySlider && tools->speedSlider);
  }
  test::TestWorld world;
  DevTools* tools = nullptr;
};

TEST_F(TuningPanelTest, SlidersStartAtTheInputManagersValuesAndWriteThemBack) {
  InputManager& in = *tools->inputManager;
  EXPECT_FLOAT_EQ(tools->hSensibilitySlider->value, in.gestureSensibilityH);
  EXPECT_FLOAT_EQ(tools->speedSlider->value, in.movementSpeed);
  EXPECT_EQ(tools->sensibilityText->text, "12");
  EXPECT_EQ(tools->speedText->text, "1.2");

  tools->speedSlider->SetValue(2.5f);
  EXPECT_FLOAT_EQ(in.movementSpeed, 2.5f);
  tools->hSensibilitySlider->SetValue(30);
  EXPECT_FLOAT_EQ(in.gestureSensibilityH, 30);
  world.Frame();
  EXPECT_EQ(tools->speedText->text, "2.5");
  EXPECT_EQ(tools->sensibilityText->text, "30");
}

TEST_F(TuningPanelTest, TheTabSlidesThePanelInAndOut) {
  Animator& a = *tools->panelAnimator;
  Button* tab = world.scene().Find("DevToolsTab")->GetComponent<Button>();
  tab->Click();
  EXPECT_EQ(a.GetInteger("State"), 1);
  world.Frames(30);
  EXPECT_TRUE(a.IsInState("Slide In"));
  tab->Click();
  EXPECT_EQ(a.GetInteger("State"), 2);
  world.Frames(30);
  EXPECT_TRUE(a.IsInState("Slide Out"));
  tab->Click();
  EXPECT_EQ(a.GetInteger("State"), 1);
}

TEST_F(TuningPanelTest, TheStandaloneSpawnersAreOffUntilSwitchedOn) {
  GameObject* spawners = tools->spawners.get();
  ASSERT_NE(spawners, nullptr);
  EXPECT_FALSE(spawners->activeSelf());
  EXPECT_EQ(tools->spawnersText->text, "EXTRA SPAWNERS: OFF");
  world.scene().Find("SpawnersButton")->GetComponent<Button>()->Click();
  EXPECT_TRUE(spawners->activeInHierarchy());
  EXPECT_EQ(tools->spawnersText->text, "EXTRA SPAWNERS: ON");
  EXPECT_NE(spawners->GetComponent<EnemySpawner>(), nullptr);
  EXPECT_FALSE(spawners->GetComponent<DanceMovesSpawner>()->danceMoves.empty());
}

// The speed the slider sets is the drag factor in one control mode and the
// step per frame in the other; both read it every frame.
TEST(TuningSpeedTest, TheSpeedSliderTakesEffectAtOnceInBothControlModes) {
  for (bool drag : {true, false}) {
    FreefallWorld f;
    f.gm->SetEnabled(false);
    f.spawner->SetEnabled(false);
    GameObject* panel = f.world.Create("Panel");
    auto* tools = panel->AddComponent<DevTools>();
    tools->speedSlider = f.world.Create("Speed", panel)->AddComponent<Slider>();
    tools->speedSlider->maxValue = 3;
    tools->inputManager = f.input;
    f.StartRun();
    f.input->consistentDrag = drag;
    f.heroine->SetPosition({0, 3, 0});
    tools->speedSlider->value = 0.5f;
    tools->SpeedManagement();
    const float x0 = f.heroine->position().x;
    if (drag) {
      f.world.TouchFrame(TouchPhase::Began, 540, 900);
      f.world.TouchFrame(TouchPhase::Moved, 640, 900);
      EXPECT_NEAR(f.heroine->position().x - x0, 100 * 6.75f / 1080 * 0.5f, 1e-4f);
    } else {
      f.input->currentGestureH = "right";
      f.input->MoveNubi();
      EXPECT_FLOAT_EQ(f.heroine->position().x - x0, 0.5f);
    }
  }
}

}  // namespace
}  // namespace groove
