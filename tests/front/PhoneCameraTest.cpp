// The camera playground's choice of camera and the fitting of its picture,
// on made-up cameras that report what a phone's would.
#include "front/PhoneCamera.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/platform/SyntheticCameras.h"
#include "engine/ui/RatioFitter.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"

namespace groove {
namespace {

// Runs the camera scene on synthetic cameras and checks which one is chosen and how its picture is
// fitted to the screen. A test adds its cameras first and then calls Launch, because the choice is
// made in the first frame. Launch leaves pointers to the scene's camera component, image and ratio
// fitter, which the test reads after further frames. The case without a rear camera builds its own
// runtimes instead, one for each list of cameras.
class CameraPlayground : public ::testing::Test {
 protected:
  void Launch() {
    runtime.files.SetRoot((std::filesystem::temp_directory_path() / "groove-camera-test").string());
    runtime.SetScreen(1080, 1920);
    runtime.scenes.LoadBuildList("");
    runtime.scenes.LoadNow(3);
    runtime.Frame(1.0 / 60);  // Start chooses the camera
    camera = runtime.scene()->FindObjectOfType<PhoneCamera>();
    ASSERT_NE(camera, nullptr);
    image = camera->background.get();
    fit = camera->fit.get();
    ASSERT_TRUE(image && fit && image->rect());
  }

  // Declared before the runtime, which is given its address: members are built in this order and
  // destroyed in reverse, so the cameras outlive the runtime.
  SyntheticCameras cameras;
  Runtime runtime{&cameras};
  PhoneCamera* camera = nullptr;
  RawImage* image = nullptr;
  RatioFitter* fit = nullptr;
};

TEST_F(CameraPlayground, TheLastRearCameraListedIsShown) {
  cameras.AddCamera("front", true);
  cameras.AddCamera("rear wide", false);
  cameras.AddCamera("rear main", false);
  Launch();
  ASSERT_TRUE(camera->cameraAvailable());
  ASSERT_EQ(cameras.pictures().size(), 2u);  // one texture per rear camera, none for the front
  const SyntheticPicture& first = *cameras.pictures()[0];
  const SyntheticPicture& chosen = *cameras.pictures()[1];
  EXPECT_EQ(first.deviceName, "rear wide");
  // The earlier rear camera also got a texture, but the later one took its place, so it is
  // released without having been played.
  EXPECT_EQ(first.playCalls, 0);
  EXPECT_TRUE(first.released);
  EXPECT_EQ(chosen.deviceName, "rear main");
  EXPECT_EQ(chosen.playCalls, 1);
  EXPECT_EQ(chosen.requestedWidth, 1080);
  EXPECT_EQ(chosen.requestedHeight, 1920);
  ASSERT_NE(image->texture, nullptr);
  EXPECT_EQ(image->texture->deviceName(), "rear main");
}

TEST_F(CameraPlayground, WithoutARearCameraTheBackdropStaysAndTheLogSaysWhy) {
  struct Case {
    bool front;
    const char* line;
  } cases[] = {{false, "No camera"}, {true, "Unable to find camera"}};
  for (const Case& c : cases) {
    // The cameras come before the runtime here too, so that they are destroyed after it.
    SyntheticCameras none;
    if (c.front) none.AddCamera("selfie", true);
    Runtime rt(&none);
    rt.files.SetRoot((std::filesystem::temp_directory_path() / "groove-camera-test").string());
    rt.scenes.LoadBuildList("");
    rt.scenes.LoadNow(3);
    rt.Frame(1.0 / 60);
    auto* pc = rt.scene()->FindObjectOfType<PhoneCamera>();
    ASSERT_NE(pc, nullptr);
    EXPECT_FALSE(pc->cameraAvailable());
    EXPECT_EQ(pc->background->texture, nullptr);
    // The ratio is compared across a second frame to show that updating without a camera leaves
    // the fitter alone.
    const float ratio = pc->fit->aspectRatio;
    rt.Frame(1.0 / 60);
    EXPECT_EQ(pc->fit->aspectRatio, ratio);
    const auto& lines = rt.log.Lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), c.line), lines.end()) << c.line;
  }
}

TEST_F(CameraPlayground, RatioMirroringAndRotationFollowThePictureEveryFrame) {
  cameras.AddCamera("rear", false, 1280, 720);
  Launch();
  SyntheticPicture& pic = *cameras.LastPicture();
  RectTransform& rect = *image->rect();
  EXPECT_FLOAT_EQ(fit->aspectRatio, 1.7777778f);
  EXPECT_EQ(rect.localScale, (Vec3{1, 1, 1}));
  EXPECT_EQ(rect.localRotation, 0.f);

  // The steps run in order on one picture, and the last two rely on the ratio left by the second:
  // 720 / 1280 = 0.5625. With a height of 0 there is no ratio to compute, yet mirroring and
  // rotation are still applied.
  struct Step {
    int width, height;
    bool mirrored;
    int rotation;
    float ratio;
    float scaleY;
  } steps[] = {
      {1280, 720, true, 270, 1.7777778f, -1},  // known only after the first frames
      {720, 1280, false, 90, 0.5625f, 1},      // the phone turned
      {640, 0, true, 180, 0.5625f, -1},        // a side of 0: the ratio waits
      {0, 0, false, 0, 0.5625f, 1},
  };
  for (const Step& s : steps) {
    pic.width = s.width;
    pic.height = s.height;
    pic.mirrored = s.mirrored;
    pic.rotation = s.rotation;
    runtime.Frame(1.0 / 60);
    EXPECT_FLOAT_EQ(fit->aspectRatio, s.ratio) << s.width << "x" << s.height;
    EXPECT_EQ(rect.localScale, (Vec3{1, s.scaleY, 1})) << s.width << "x" << s.height;
    // The rectangle turns against the reported angle, so a picture rotation of 270 becomes -270.
    EXPECT_EQ(rect.localRotation, static_cast<float>(-s.rotation)) << s.rotation;
  }
}

}  // namespace
}  // namespace groove
