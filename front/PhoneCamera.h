// The camera playground's backdrop: picks the phone's rear camera, starts
// its live picture in the background image and keeps the picture's aspect
// ratio, mirroring and rotation right in every frame, since a camera may
// report them only after its first frames or change them when the phone turns.
#pragma once

#include <memory>

#include "engine/core/Component.h"

namespace groove {

class RatioFitter;
class CameraTexture;
class RawImage;

class PhoneCamera final : public Component {
 public:
  static void Describe(Schema<PhoneCamera>& s);
  PhoneCamera() = default;
  // A copy is wired the same but has no picture of its own until it starts.
  PhoneCamera(const PhoneCamera& o) : Component(o), background(o.background), fit(o.fit) {}

  Ref<RawImage> background;
  Ref<RatioFitter> fit;

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  bool cameraAvailable() const { return camAvailable; }
  CameraTexture* picture() const { return backCam.get(); }

 private:
  bool camAvailable = false;
  std::unique_ptr<CameraTexture> backCam;
};

}  // namespace groove
