// The heroine's and the plane's generated assets load through the engine's
// loader and carry every state and event the game relies on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/Animator.h"
#include "engine/Physics2D.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "freefall/PlayerScript.h"
#include "support/TestWorld.h"

namespace groove {
namespace {

// A one-off scene file holding instances of the given prefabs.
class TinyScene {
 public:
  explicit TinyScene(const std::vector<std::string>& prefabs) {
    static int counter = 0;
    path_ = (std::filesystem::temp_directory_path() /
             ("heroine-assets-" + std::to_string(::getpid()) + "-" + std::to_string(++counter) + ".json"))
                .string();
    std::ofstream out(path_);
    out << R"({"name": "tiny", "objects": [)";
    for (size_t i = 0; i < prefabs.size(); ++i)
      out << (i ? "," : "") << R"({"prefab": ")" << prefabs[i] << R"("})";
    out << "]}";
  }
  ~TinyScene() { std::filesystem::remove(path_); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

class HeroineAssetsTest : public ::testing::Test {
 protected:
  TinyScene file{{"prefabs/heroine.json", "prefabs/plane.json"}};
  test::TestWorld world{file.path()};
  GameObject* heroine() { return world.scene().FindWithTag("Player"); }
};

TEST_F(HeroineAssetsTest, HeroineIsTheTaggedPlayerWithBodyAndScript) {
  GameObject* h = heroine();
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->name, "Heroine");
  ASSERT_NE(h->GetComponent<Animator>(), nullptr);
  EXPECT_TRUE(h->GetComponent<Animator>()->unscaledTime);
  ASSERT_NE(h->GetComponent<Rigidbody2D>(), nullptr);
  EXPECT_EQ(h->GetComponent<Rigidbody2D>()->gravityScale, 0);
  auto* box = h->GetComponent<BoxCollider2D>();
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->isTrigger);
  EXPECT_NEAR(box->size.x, 0.7, 1e-4);
  EXPECT_NEAR(box->size.y, 1.1, 1e-4);
  EXPECT_NE(h->GetComponent<PlayerScript>(), nullptr);
}

TEST_F(HeroineAssetsTest, EveryRigPartIsARendererInItsParentWithTheRigDrawOrder) {
  GameObject* h = heroine();
  ASSERT_NE(h, nullptr);
  struct Part {
    const char* path;
    const char* sprite;  // null: an outfit slot
    int order;
    bool flip;
  };
  const Part parts[] = {
      {"Body/torso", "heroine_torso", 7, false},
      {"Body/torso/torso_outfit", "outfit_basic_torso", 8, false},
      {"Body/torso/cape", nullptr, 0, false},
      {"Body/torso/tail", nullptr, 2, false},
      {"Body/torso/head", "heroine_head", 9, false},
      {"Body/torso/head/hair", "heroine_hair", 1, false},
      {"Body/torso/head/head_outfit", "heroine_goggles", 10, false},
      {"Body/torso/leg_upper_l", "heroine_leg_upper", 3, false},
      {"Body/torso/leg_upper_l/leg_lower_l", "heroine_leg_lower", 4, true},
      {"Body/torso/leg_upper_r", "heroine_leg_upper", 5, false},
      {"Body/torso/leg_upper_r/leg_lower_r", "heroine_leg_lower", 6, false},
      {"Body/torso/arm_upper_l", "heroine_arm_upper", 11, false},
      {"Body/torso/arm_upper_l/arm_lower_l", "heroine_arm_lower", 12, false},
      {"Body/torso/arm_upper_r", "heroine_arm_upper", 13, false},
      {"Body/torso/arm_upper_r/arm_lower_r", "heroine_arm_lower", 14, false},
  };
  for (const Part& p : parts) {
    SCOPED_TRACE(p.path);
    GameObject* go = h->FindChild(p.path);
    ASSERT_NE(go, nullptr);
    auto* sr = go->GetComponent<SpriteRenderer>();
    ASSERT_NE(sr, nullptr);
    EXPECT_EQ(sr->sortingOrder, 100 + p.order);
    EXPECT_EQ(sr->flipX, p.flip);
    if (p.sprite) {
      EXPECT_EQ(sr->sprite.name, p.sprite);
      EXPECT_TRUE(go->activeSelf());
    } else {
      EXPECT_FALSE(go->activeSelf());  // the basic outfit leaves cape and tail empty
    }
  }
  // The shoulder sits where the rig puts it in the torso's frame.
  EXPECT_NEAR(h->FindChild("Body/torso/arm_upper_r")->localPosition.x, 0.15, 1e-4);
  EXPECT_NEAR(h->FindChild("Body/torso/arm_upper_r")->localPosition.y, 0.38, 1e-4);
}

}  // namespace
}  // namespace groove
