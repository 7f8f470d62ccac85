// OnBecameInvisible: sent once when a sprite that was seen leaves the main
// camera's view; never for one that was never seen. Also the sprite sizes
// that visibility and the world draw list take from the art.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/AssetLibrary.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "support/TestWorld.h"

namespace groove {
namespace {

class VisibilityProbe : public Component {
 public:
  static void Describe(Schema<VisibilityProbe>&) {}
  int invisible = 0;
  bool destroyOnInvisible = false;
  void OnBecameInvisible() override {
    ++invisible;
    if (destroyOnInvisible) scene().Destroy(&gameObject());
  }
};
GROOVE_COMPONENT(VisibilityProbe)

class VisibilityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // 1080 x 1920 and size 6: the view is x in [-3.375, 3.375], y in [-6, 6].
    world.Create("Main Camera")->AddComponent<Camera>()->orthographicSize = 6;
  }
  GameObject* Sprite(Vec2 at, VisibilityProbe** probe) {
    GameObject* go = world.Create("thing");
    go->localPosition = at;
    auto* sr = go->AddComponent<SpriteRenderer>();
    sr->sprite.SetName("coin");
    sr->size = {1, 1};
    *probe = go->AddComponent<VisibilityProbe>();
    return go;
  }
  test::TestWorld world;
};

TEST_F(VisibilityTest, LeavingTheViewFiresOnceAndOnlyForSeenSprites) {
  VisibilityProbe *seen, *never;
  GameObject* a = Sprite({0, 0}, &seen);
  GameObject* b = Sprite({0, -7.2f}, &never);  // spawned below the screen, as the game does
  world.Frames(3);
  EXPECT_EQ(seen->invisible, 0);
  EXPECT_EQ(never->invisible, 0);

  a->localPosition = {0, 5.9f, 0};  // half out at the top edge: still seen
  world.Frame();
  EXPECT_EQ(seen->invisible, 0);
  a->localPosition = {0, 8, 0};
  world.Frame();
  EXPECT_EQ(seen->invisible, 1);
  world.Frames(5);
  EXPECT_EQ(seen->invisible, 1) << "once per leaving, not every frame outside";

  b->localPosition = {0, -20, 0};  // moves further away without ever being seen
  world.Frame();
  EXPECT_EQ(never->invisible, 0);

  // Comes in, goes out again at the side.
  b->localPosition = {3, 0, 0};
  world.Frame();
  b->localPosition = {4.5f, 0, 0};
  world.Frame();
  EXPECT_EQ(never->invisible, 1);
}

TEST_F(VisibilityTest, SwitchedOffSpritesSayNothingAndHandlersMayDestroy) {
  VisibilityProbe *p, *q;
  GameObject* a = Sprite({0, 0}, &p);
  GameObject* b = Sprite({1, 0}, &q);
  q->destroyOnInvisible = true;
  Ref<GameObject> rb = b;
  world.Frame();
  a->SetActive(false);
  a->localPosition = {0, 20, 0};
  world.Frame();
  a->SetActive(true);
  world.Frame();
  EXPECT_EQ(p->invisible, 0) << "an inactive sprite is not seen and does not leave";

  b->localPosition = {0, 20, 0};
  world.Frame();
  EXPECT_EQ(rb.get(), nullptr) << "destroyed by its own handler at the end of the frame";

  // Without a main camera nothing is judged.
  world.scene().Destroy(world.scene().mainCamera);
  world.Frame();
  a->localPosition = {0, 0, 0};
  world.Frame();
  a->localPosition = {0, 20, 0};
  world.Frame();
  EXPECT_EQ(p->invisible, 0);
}

// The renderer looks its sprite up by id, so a rename (to a name of the same
// length that differs in a single byte, first or last, short or long names)
// must show at the new art's size.
TEST_F(VisibilityTest, RenamedSpritesDrawAtTheSizeOfTheirNewArt) {
  namespace fs = std::filesystem;
  const fs::path root = fs::path(world.dataDir) / "assets";  // this test's own folder
  fs::create_directories(root / "art");
  world.runtime().assets().SetRoot(root.string());
  int width = 100;
  auto art = [&](const std::string& name) {
    std::ofstream(root / "art" / (name + ".svg"))
        << "<svg width=\"" << width << "\" height=\"50\"></svg>";
    return width++;
  };
  GameObject* go = world.Create("thing");
  auto* sr = go->AddComponent<SpriteRenderer>();
  const float ppu = world.scene().mainCamera->PixelsPerUnit();
  auto drawnWidth = [&] {
    world.Frame();
    const auto& items = world.runtime().drawList().items;
    EXPECT_EQ(items.size(), 1u);
    return items.empty() ? 0.f : items[0].size.x / ppu * AssetLibrary::kPixelsPerUnit;
  };
  for (size_t length : {1, 3, 4, 7, 8, 12, 16, 17, 30}) {
    const std::string base = ("rn" + std::string(30, 'a')).substr(0, length);
    std::string lastDiffers = base, firstDiffers = base;
    lastDiffers.back() = 'b';
    firstDiffers.front() = 's';
    for (const std::string& name : {base, lastDiffers, firstDiffers}) {
      const int w = art(name);
      sr->sprite.SetName(name);
      EXPECT_FLOAT_EQ(drawnWidth(), static_cast<float>(w)) << name;
    }
  }
}

}  // namespace
}  // namespace groove
