// The loading scene: the bar and the percentage follow the engine's load
// progress, scaled from 0..0.9 to 0..1, and the scene always leads to the game.
#include "front/LoadingManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "support/TestWorld.h"

namespace groove {
namespace {

// Checks the conversion from load progress to slider value and label on its own, then plays the
// built loading scene until another scene takes its place. The second test starts at build index
// 2, samples the bar and the label after a frame, and expects to finish at build index 1.
TEST(LoadingManagerTest, ProgressBecomesBarAndPercentage) {
  struct Case {
    float progress;
    float bar;
    const char* text;
  } cases[] = {
      {0.f, 0.f, "0%"},    {0.45f, 0.5f, "50%"}, {0.3f, 0.33333334f, "33.33334%"},
      {0.9f, 1.f, "100%"}, {1.f, 1.f, "100%"},   {-0.1f, 0.f, "0%"},
  };
  for (const Case& c : cases) {
    const float bar = LoadingManager::BarValue(c.progress);
    EXPECT_FLOAT_EQ(bar, c.bar) << c.progress;
    // The text is made from the computed bar, so rounding carries over: 0.3 / 0.9 gives 0.33333334
    // and prints as "33.33334%".
    EXPECT_EQ(LoadingManager::PercentText(bar), c.text) << c.progress;
  }
}

TEST(LoadingManagerTest, TheLoadingSceneShowsTheLoadFrameByFrameAndEndsInTheGame) {
  test::TestWorld world;
  world.runtime().scenes.LoadBuildList("");
  world.runtime().scenes.LoadNow(2);
  ASSERT_EQ(world.scene().name(), "loading");
  auto* loader = world.scene().FindObjectOfType<LoadingManager>();
  ASSERT_NE(loader, nullptr);
  Slider* bar = loader->loadingBar.get();
  Text* label = loader->loadingInfo.get();
  ASSERT_TRUE(bar && label);
  std::vector<std::string> texts;
  std::vector<float> values;
  // The limit of 20 samples ends the loop if the scene is not replaced.
  while (world.scene().buildIndex == 2 && texts.size() < 20) {
    world.Frame();
    // The bar and label belong to the loading scene, so they are not read once a frame has
    // replaced it.
    if (world.scene().buildIndex != 2) break;
    texts.push_back(label->text);
    values.push_back(bar->value);
  }
  EXPECT_EQ(world.scene().buildIndex, 1);
  ASSERT_GE(texts.size(), 3u);
  EXPECT_EQ(texts.front(), "0%");
  for (size_t i = 1; i < values.size(); ++i) EXPECT_GT(values[i], values[i - 1]) << texts[i];
  EXPECT_LE(values.back(), 1.f);
}

}  // namespace
}  // namespace groove
