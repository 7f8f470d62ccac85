// Every label of every scene fits its box on phone screens, small and tall,
// with the texts the game writes into them, and none is shrunk past reading.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/ClassPurchaseManager.h"
#include "economy/StorePriceLabel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/FontMetrics.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "run/MyGameManager.h"
#include "support/TestWorld.h"

namespace groove {
namespace {

struct Screen {
  int width, height;
};
constexpr Screen kScreens[] = {{320, 568}, {360, 640}, {390, 844}, {360, 840}};

// Measures one label with a text; records a failure naming it.
void ExpectFits(Text& label, const std::string& text, const Screen& screen) {
  label.text = text;
  UIBox box;
  if (!UISystem::LayoutChain(label.gameObject(), box)) return;  // not on a canvas
  const FontMetrics::Fit fit = label.Measure(box);
  const Vec2 size = box.Size();
  const float natural = label.fontSize * box.pixelScale;
  const std::string where = label.gameObject().name + " \"" + text + "\" at " +
                            std::to_string(screen.width) + "x" + std::to_string(screen.height);
  EXPECT_LE(fit.width, size.x + 1) << where << ": wider than its box";
  EXPECT_LE(fit.height, size.y + 1) << where << ": taller than its box";
  EXPECT_GE(fit.fontPx, std::min(natural, FontMetrics::kMinReadablePx) - 0.01f)
      << where << ": shrunk past reading";
}

// The texts code writes into labels, by label name.
std::vector<std::pair<std::string, std::vector<std::string>>> GameTexts(Scene& scene) {
  std::vector<std::pair<std::string, std::vector<std::string>>> out;
  const MyGameManager* gm = scene.FindObjectOfType<MyGameManager>();
  if (!gm) return out;
  out.push_back({"LessonText", gm->storeDMLabels});
  std::vector<std::string> descriptions;
  for (int id = 0; id < 4; ++id) descriptions.push_back(ClassPurchaseManager::DescriptionFor(id));
  out.push_back({"DetailsDescription", descriptions});
  out.push_back({"CoinPackNote", gm->coinPackNotes});
  out.push_back({"CantBuyCoinsText",
                 {"Play a little bit more before buying coins ^_^",
                  "Enough buying coins until you learn a new Dance Move",
                  "This is a beta and the End of the story is not available :P"}});
  out.push_back(
      {"StoreEntryFoxPrice", {StorePriceLabel::Format("{price} coins, {missing} to go", 60, 59)}});
  out.push_back({"StoreEntrySecretPrice",
                 {StorePriceLabel::Format("{price} coins, {missing} to go", 450, 449)}});
  std::vector<std::string> captions;
  for (const auto& list : {gm->storyRewards, gm->tips})
    for (const StoryReward& r : list)
      captions.insert(captions.end(), r.storyTexts.begin(), r.storyTexts.end());
  out.push_back({"StoryText", captions});
  return out;
}

class LabelFitTest : public ::testing::TestWithParam<const char*> {};

TEST_P(LabelFitTest, EveryLabelFitsItsBoxOnPhoneScreens) {
  for (const Screen& screen : kScreens) {
    test::TestWorld world(GetParam());
    world.runtime().SetScreen(screen.width, screen.height);
    world.Frame();
    Scene& scene = world.scene();
    for (const auto& object : scene.Objects()) {
      Text* label = object->GetComponent<Text>();
      if (!label || label->text.empty()) continue;
      ExpectFits(*label, label->text, screen);
    }
    for (const auto& [name, texts] : GameTexts(scene)) {
      GameObject* o = scene.FindIncludingInactive(name);
      ASSERT_NE(o, nullptr) << name;
      Text* label = o->GetComponent<Text>();
      ASSERT_NE(label, nullptr) << name;
      for (const std::string& t : texts)
        if (!t.empty()) ExpectFits(*label, t, screen);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Scenes, LabelFitTest,
                         ::testing::Values("scenes/consent.json", "scenes/game.json",
                                           "scenes/loading.json", "scenes/camera.json",
                                           "scenes/prototype.json"),
                         [](const auto& scene) {
                           std::string n = scene.param;
                           return n.substr(7, n.size() - 12);
                         });

}  // namespace
}  // namespace groove
