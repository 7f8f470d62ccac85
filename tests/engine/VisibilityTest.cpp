// OnBecameInvisible: sent once when a sprite that was seen leaves the main
// camera's view; never for one that was never seen.
#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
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
    sr->sprite.name = "coin";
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

}  // namespace
}  // namespace groove
