// The game scene's privacy panel and its way to the camera playground and
// back: views that stay as left, a click for every press, one return load.
#include "front/GDPRInGameManager.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "front/ARPlaygroundManager.h"
#include "front/GDPRPolicyScripts.h"
#include "support/TestWorld.h"

namespace groove {
namespace {

// Drives the game scene's privacy panel and the playground's way back through whole engine frames.
// The first test calls the panel's handlers directly, follows one sound source's play serial
// across every press, and runs 30 frames before it looks at what opening or closing did. The
// second starts at build index 3, sends two back presses and counts frames until index 1 is live.
// Each test builds its own world, so no open view or pending load carries over.
TEST(GDPRInGameManagerTest, AViewLeftOpenShowsAgainAndEveryPressClicks) {
  test::TestWorld world("scenes/game.json");
  world.Frame();
  auto* panel = world.scene().FindObjectOfType<GDPRInGameManager>();
  ASSERT_NE(panel, nullptr);
  GameObject* frame = world.scene().FindIncludingInactive("GDPRInGamePanel")->FindChild("Frame");
  GameObject* policy = world.scene().FindIncludingInactive("InGamePrivacyPolicy");
  GameObject* terms = world.scene().FindIncludingInactive("InGameTerms");
  ASSERT_TRUE(frame && policy && terms);
  AudioSource* sfx = panel->sfx1.get();
  ASSERT_NE(sfx, nullptr);
  EXPECT_FALSE(frame->activeInHierarchy());

  unsigned clicks = sfx->playSerial;
  // The counter goes up before the comparison, so a press must add exactly one play: a silent
  // press and a doubled one both fail.
  auto press = [&](void (GDPRInGameManager::*op)()) {
    (panel->*op)();
    EXPECT_EQ(sfx->playSerial, ++clicks);
    EXPECT_EQ(sfx->clip.name, "sfx_click");
  };
  press(&GDPRInGameManager::OpenGDPRPanel);
  world.Frames(30);
  EXPECT_TRUE(frame->activeInHierarchy());
  press(&GDPRInGameManager::ShowPrivacyPolicy);
  press(&GDPRInGameManager::ShowPrivacyPolicy);  // already open: still a click
  press(&GDPRInGameManager::ShowTermsAndConditions);
  press(&GDPRInGameManager::HideTermsAndConditions);
  press(&GDPRInGameManager::CloseGDPRPanel);
  world.Frames(30);
  EXPECT_FALSE(frame->activeInHierarchy());
  // activeSelf is the view's own flag, whatever its parents do. It has to survive the close for
  // the policy to show on reopening.
  EXPECT_TRUE(policy->activeSelf());
  press(&GDPRInGameManager::OpenGDPRPanel);
  world.Frames(30);
  EXPECT_TRUE(policy->activeInHierarchy());
  EXPECT_FALSE(terms->activeSelf());
  // Reading the texts again changes nothing on file.
  EXPECT_FALSE(std::filesystem::exists(world.dataDir + "/" + GDPRPolicyScripts::kFileName));
}

TEST(ARPlaygroundManagerTest, TwoQuickBackPressesReturnToTheGameOnce) {
  test::TestWorld world;
  world.runtime().scenes.LoadBuildList("");
  world.runtime().scenes.LoadNow(3);
  world.Frame();
  ASSERT_NE(world.scene().FindObjectOfType<ARPlaygroundManager>(), nullptr);
  world.Frames(30);
  EXPECT_EQ(world.scene().buildIndex, 3);  // no key, no return
  world.BackFrame();
  EXPECT_TRUE(world.runtime().scenes.Loading());
  // This press lands while the first load is still pending. The ten frames after arrival would
  // expose a second load.
  world.BackFrame();
  for (int i = 0; i < 10 && world.scene().buildIndex != 1; ++i) world.Frame();
  EXPECT_EQ(world.scene().buildIndex, 1);
  world.Frames(10);
  EXPECT_EQ(world.scene().buildIndex, 1);
  EXPECT_FALSE(world.runtime().scenes.Loading());
}

}  // namespace
}  // namespace groove
