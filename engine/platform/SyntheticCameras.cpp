// Made-up cameras whose pictures tests can steer.
#include "engine/platform/SyntheticCameras.h"

#include "engine/platform/SyntheticPicture.h"

namespace groove {

SyntheticCameras::Device& SyntheticCameras::AddCamera(std::string name, bool frontFacing, int width,
                                                      int height) {
  Device d;
  d.info.name = std::move(name);
  d.info.isFrontFacing = frontFacing;
  d.width = width;
  d.height = height;
  devices_.push_back(std::move(d));
  return devices_.back();
}

std::vector<CameraDevice> SyntheticCameras::Cameras() {
  std::vector<CameraDevice> out;
  out.reserve(devices_.size());
  for (const Device& d : devices_) out.push_back(d.info);
  return out;
}

namespace {

class SyntheticTexture final : public CameraTexture {
 public:
  explicit SyntheticTexture(std::shared_ptr<SyntheticPicture> picture)
      : picture_(std::move(picture)) {}
  ~SyntheticTexture() override { picture_->released = true; }
  SyntheticTexture(const SyntheticTexture&) = delete;
  SyntheticTexture& operator=(const SyntheticTexture&) = delete;

  void Play() override {
    ++picture_->playCalls;
    if (picture_->knownDevice) picture_->playing = true;
  }
  bool isPlaying() const override { return picture_->playing; }
  int width() const override { return picture_->width; }
  int height() const override { return picture_->height; }
  bool videoVerticallyMirrored() const override { return picture_->mirrored; }
  int videoRotationAngle() const override { return picture_->rotation; }
  const std::string& deviceName() const override { return picture_->deviceName; }

 private:
  std::shared_ptr<SyntheticPicture> picture_;
};

}  // namespace

std::unique_ptr<CameraTexture> SyntheticCameras::OpenCamera(const std::string& name, int width,
                                                            int height) {
  auto p = std::make_shared<SyntheticPicture>();
  p->deviceName = name;
  p->requestedWidth = width;
  p->requestedHeight = height;
  p->knownDevice = false;
  // A name that no device has gets a small placeholder picture that never plays.
  p->width = p->height = 16;
  for (const Device& d : devices_)
    if (d.info.name == name) {
      p->knownDevice = true;
      p->width = d.width > 0 ? d.width : width;
      p->height = d.height > 0 ? d.height : height;
      p->mirrored = d.mirrored;
      p->rotation = d.rotation;
      break;
    }
  pictures_.push_back(p);
  return std::make_unique<SyntheticTexture>(std::move(p));
}

}  // namespace groove
