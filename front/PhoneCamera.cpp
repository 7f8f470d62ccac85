// Rear camera choice and picture fitting.
#include "front/PhoneCamera.h"

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"
#include "engine/ui/RatioFitter.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"

namespace groove {

void PhoneCamera::Describe(Schema<PhoneCamera>& s) {
  s.Field("background", &PhoneCamera::background)
      .Field("fit", &PhoneCamera::fit)
      .Private("camAvailable", &PhoneCamera::camAvailable);
}

void PhoneCamera::Start() {
  Platform& platform = runtime().platform();
  const std::vector<CameraDevice> cameras = platform.Cameras();
  if (cameras.empty()) {
    log().Write("No camera");
    camAvailable = false;
    return;
  }
  // Every rear camera gets a texture and the last one listed is kept: on
  // phones that list several, the later ones are the main lenses.
  for (const CameraDevice& camera : cameras) {
    if (camera.isFrontFacing) continue;
    backCam = platform.OpenCamera(camera.name, input().screenWidth(), input().screenHeight());
  }
  if (!backCam) {
    log().Write("Unable to find camera");
    return;
  }
  backCam->Play();
  if (RawImage* image = background.get()) image->texture = backCam.get();
  camAvailable = true;
}

void PhoneCamera::Update() {
  if (!camAvailable || !backCam) return;
  backCam->Poll();
  const int w = backCam->width(), h = backCam->height();
  // A camera that has not started may report a side of 0: no ratio until it
  // has a real one, so the fitter never gets infinity or nothing.
  if (w > 0 && h > 0)
    if (RatioFitter* f = fit.get()) f->aspectRatio = static_cast<float>(w) / static_cast<float>(h);
  RawImage* image = background.get();
  RectTransform* rect = image ? image->rect() : nullptr;
  if (!rect) return;
  rect->localScale = Vec3{1, backCam->videoVerticallyMirrored() ? -1.f : 1.f, 1};
  rect->localRotation = -static_cast<float>(backCam->videoRotationAngle());
}

void PhoneCamera::OnDestroy() {
  // The image may outlive this component for the rest of the frame; it must
  // not keep pointing at a picture that is gone.
  if (RawImage* image = background.get())
    if (image->texture == backCam.get()) image->texture = nullptr;
  backCam.reset();
}

GROOVE_COMPONENT(PhoneCamera)

}  // namespace groove
