// The orthographic camera: screen-to-world and back at the screen sizes the
// game meets, the horizontal limit the game derives from the top-right
// corner, and which camera is the main one.
#include <gtest/gtest.h>

#include "engine/core/LoadError.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "support/TestWorld.h"

namespace groove {
namespace {

struct ScreenCase {
  int width, height;
  float size;
  Vec2 cameraAt;
};

TEST(CameraTest, ScreenToWorldAtEveryScreenSize) {
  const ScreenCase cases[] = {
      {1080, 1920, 6, {0, 0}}, {720, 1280, 6, {0, 0}},  {200, 300, 6, {0, 0}},
      {1080, 2400, 5, {0, 0}}, {1920, 1080, 6, {0, 0}}, {720, 1280, 6, {0, 3.5f}},
  };
  for (const ScreenCase& k : cases) {
    test::TestWorld world;
    world.runtime().SetScreen(k.width, k.height);
    GameObject* go = world.Create("Main Camera");
    go->localPosition = {k.cameraAt.x, k.cameraAt.y, -10};
    auto* cam = go->AddComponent<Camera>();
    cam->orthographicSize = k.size;
    const float aspect = static_cast<float>(k.width) / static_cast<float>(k.height);
    SCOPED_TRACE(testing::Message() << k.width << "x" << k.height << " size " << k.size);
    EXPECT_FLOAT_EQ(cam->aspect(), aspect);

    // The game's horizontal limit: world x of the top-right corner.
    Vec3 topRight =
        cam->ScreenToWorldPoint({static_cast<float>(k.width), static_cast<float>(k.height), 0});
    EXPECT_FLOAT_EQ(topRight.x, k.cameraAt.x + k.size * aspect);
    EXPECT_FLOAT_EQ(topRight.y, k.cameraAt.y + k.size);
    Vec3 bottomLeft = cam->ScreenToWorldPoint({0, 0, 0});
    EXPECT_NEAR(bottomLeft.x, k.cameraAt.x - k.size * aspect, 1e-5);
    EXPECT_NEAR(bottomLeft.y, k.cameraAt.y - k.size, 1e-5);
    Vec3 centre = cam->ScreenToWorldPoint({k.width / 2.f, k.height / 2.f, 0});
    EXPECT_NEAR(centre.x, k.cameraAt.x, 1e-5);
    EXPECT_NEAR(centre.y, k.cameraAt.y, 1e-5);

    // Screen y grows upwards like world y, and the two conversions invert.
    Vec3 world1 = cam->ScreenToWorldPoint({k.width * 0.25f, k.height * 0.8f, 0});
    EXPECT_GT(world1.y, centre.y);
    EXPECT_LT(world1.x, centre.x);
    Vec3 back = cam->WorldToScreenPoint(world1);
    EXPECT_NEAR(back.x, k.width * 0.25f, 1e-2);
    EXPECT_NEAR(back.y, k.height * 0.8f, 1e-2);
    EXPECT_FLOAT_EQ(cam->PixelsPerUnit(), k.height / (2 * k.size));

    Vec2 vmin, vmax;
    cam->ViewBounds(vmin, vmax);
    EXPECT_FLOAT_EQ(vmax.x, topRight.x);
    EXPECT_FLOAT_EQ(vmax.y, topRight.y);
  }
}

TEST(CameraTest, PortraitPhoneTopRightMatchesSizeTimesAspect) {
  test::TestWorld world;  // the headless default: 1080 x 1920
  auto* cam = world.Create("Main Camera")->AddComponent<Camera>();
  cam->orthographicSize = 6;
  EXPECT_FLOAT_EQ(cam->ScreenToWorldPoint({1080, 1920, 0}).x, 3.375f);
  EXPECT_FLOAT_EQ(cam->fieldOfView, 60.f) << "field of view is there to read";
  world.runtime().SetScreen(720, 1280);
  EXPECT_FLOAT_EQ(cam->ScreenToWorldPoint({720, 1280, 0}).x, 3.375f) << "same aspect, same world";
}

// With a reference aspect, a taller screen keeps the reference width and
// grows in height from the anchored edge; a wider one keeps the height.
TEST(CameraTest, TallScreensKeepTheReferenceWidthAndGrowFromTheAnchor) {
  struct Case {
    int width, height;
    float anchor;
    Vec2 min, max;  // the view's world bounds
  };
  const float w = 6 * 0.5625f;  // 3.375
  const Case cases[] = {
      {1080, 1920, 0, {-w, -6}, {w, 6}},                                 // the reference itself
      {1080, 2340, 0, {-w, -6}, {w, -6 + 2 * w * 2340 / 1080}},          // 9:19.5, bottom kept
      {1080, 2520, 0, {-w, -6}, {w, -6 + 2 * w * 2520 / 1080}},          // 9:21
      {1080, 2520, 1, {-w, 6 - 2 * w * 2520 / 1080}, {w, 6}},            // top kept
      {1080, 2520, 0.5f, {-w, -w * 2520 / 1080}, {w, w * 2520 / 1080}},  // both ways
      {1440, 1920, 0, {-4.5f, -6}, {4.5f, 6}},                           // 3:4: wider, same height
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.width << "x" << k.height << " anchor " << k.anchor);
    test::TestWorld world;
    world.runtime().SetScreen(k.width, k.height);
    auto* cam = world.Create("Main Camera")->AddComponent<Camera>();
    cam->orthographicSize = 6;
    cam->referenceAspect = 0.5625f;
    cam->heightAnchor = k.anchor;
    Vec2 min, max;
    cam->ViewBounds(min, max);
    EXPECT_NEAR(min.x, k.min.x, 1e-4f);
    EXPECT_NEAR(min.y, k.min.y, 1e-4f);
    EXPECT_NEAR(max.x, k.max.x, 1e-4f);
    EXPECT_NEAR(max.y, k.max.y, 1e-4f);
    // The screen's corners and the draw mapping agree with the bounds.
    const Vec3 topRight =
        cam->ScreenToWorldPoint({static_cast<float>(k.width), static_cast<float>(k.height), 0});
    EXPECT_NEAR(topRight.x, k.max.x, 1e-4f);
    EXPECT_NEAR(topRight.y, k.max.y, 1e-4f);
    const Vec3 origin = cam->WorldToScreenPoint({k.min.x, k.min.y, 0});
    EXPECT_NEAR(origin.x, 0, 1e-2f);
    EXPECT_NEAR(origin.y, 0, 1e-2f);
  }
}

TEST(CameraTest, BadViewSettingsAreLoadErrors) {
  test::TestWorld world;
  auto* cam = world.Create("Main Camera")->AddComponent<Camera>();
  cam->Validate();
  cam->referenceAspect = -1;
  EXPECT_THROW(cam->Validate(), LoadError);
  cam->referenceAspect = 0.5625f;
  cam->heightAnchor = 1.5f;
  EXPECT_THROW(cam->Validate(), LoadError);
  cam->heightAnchor = 0;
  cam->orthographicSize = 0;
  EXPECT_THROW(cam->Validate(), LoadError);
}

TEST(CameraTest, TheCameraTaggedMainCameraIsTheMainOne) {
  test::TestWorld world;
  Scene& s = world.scene();
  auto* first = world.Create("first")->AddComponent<Camera>();
  EXPECT_EQ(s.mainCamera, first) << "the only camera is the main one";
  GameObject* tagged = s.CreateObject("Main Camera");
  tagged->tag = "MainCamera";
  auto* main = tagged->AddComponent<Camera>();
  EXPECT_EQ(s.mainCamera, main);
  world.Create("third")->AddComponent<Camera>();
  EXPECT_EQ(s.mainCamera, main) << "an untagged camera does not take over";
  s.Destroy(tagged);
  world.Frame();
  EXPECT_EQ(s.mainCamera, nullptr);
}

}  // namespace
}  // namespace groove
