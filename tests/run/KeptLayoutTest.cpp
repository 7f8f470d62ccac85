// The real game scene laid out with what the layout pass keeps from frame
// to frame, against the same game laid out from scratch at every pass:
// through the store's pages, a run, a pause and a death, both worlds must
// hold the very same state and draw the very same list after every frame.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "run/GameSceneRig.h"
#include "support/SameUI.h"

namespace groove {
namespace {

TEST(UIKeptLayoutTest, TheGameSceneLaysOutAsAFullLayoutWouldThroughMenusAndARun) {
  test::GameSceneRig kept, full;
  full.world.scene().ui.tree.layOutEverything = true;
  int frame = 0;
  // The whole digest at every step's end and every 20th frame; transforms,
  // rects and draw lists after every frame.
  auto both = [&](const std::function<void(test::GameSceneRig&)>& act, bool deep = true) {
    act(kept);
    act(full);
    test::ExpectSameUI(kept.world.runtime(), full.world.runtime(), "frame " + std::to_string(frame),
                       deep);
  };
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i, ++frame)
      both([](test::GameSceneRig& r) { r.world.Frame(); }, i == n - 1 || frame % 20 == 0);
  };
  auto tap = [&](const char* name) { both([name](test::GameSceneRig& r) { r.Tap(name); }); };
  tap("AnnouncementsOk");
  frames(10);
  tap("StoreButton");
  frames(30);
  tap("CoinsTabButton");
  frames(20);
  tap("StoreClose");
  frames(30);
  both([](test::GameSceneRig& r) { r.StartRun(); });
  frames(300);
  tap("PauseButton");
  frames(10);
  tap("ResumeButton");
  frames(300);
  both([](test::GameSceneRig& r) { r.gm->dead = true; });
  frames(120);
  tap("MainMenuButton");
  frames(60);
  EXPECT_FALSE(::testing::Test::HasFailure()) << "first difference reported above";
}

}  // namespace
}  // namespace groove
