// Made-up cameras whose pictures tests can steer.
#include "engine/platform/SyntheticCameras.h"

#include "engine/platform/SyntheticPicture.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace groove {

// Stands in for a phone's cameras. Opening a device by name copies its size, mirroring and
// rotation into a picture record, which the returned texture and pictures_ then share. A change to
// that record shows in the texture at once, while a later change to the device reaches only
// pictures opened afterwards. The texture has to be playing before it gives pixels, and it paints
// them on demand.
SyntheticCameras::Device& SyntheticCameras::AddCamera(std::string name, bool frontFacing, int width,
                                                      int height) {
  Device d;
  d.info.name = std::move(name);
  d.info.isFrontFacing = frontFacing;
  d.width = width;
  d.height = height;
  devices_.push_back(std::move(d));
  // This points into devices_, so adding another camera may move the storage; finish setting the
  // device up before the next AddCamera.
  return devices_.back();
}

std::vector<CameraDevice> SyntheticCameras::Cameras() {
  std::vector<CameraDevice> out;
  out.reserve(devices_.size());
  for (const Device& d : devices_) out.push_back(d.info);
  return out;
}

namespace {

// A made-up view to look at: sky over a horizon, a sun, ground, and a red
// corner mark at the picture's top-left so that mirroring and rotation show.
void PaintPicture(std::vector<std::uint8_t>& rgba, int w, int h) {
  // Sets alpha along with the colours; the loop below writes three bytes per pixel and leaves
  // alpha at 255.
  rgba.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 255);
  const float sunX = 0.7f * static_cast<float>(w), sunY = 0.3f * static_cast<float>(h);
  const float sunR = 0.12f * static_cast<float>(std::min(w, h));
  const int mark = std::max(1, std::min(w, h) / 8);
  for (int y = 0; y < h; ++y) {
    // Runs from 0 on the top row to 1 on the bottom one; the max keeps a one-row picture from
    // dividing by zero.
    const float v = static_cast<float>(y) / static_cast<float>(std::max(1, h - 1));
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p =
          &rgba[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
      float r, g, b;
      if (v < 0.62f) {  // sky, lighter toward the horizon
        const float t = v / 0.62f;
        r = 70 + 150 * t;
        g = 140 + 90 * t;
        b = 230 + 20 * t;
      } else {  // ground, with furrows
        const float t = (v - 0.62f) / 0.38f;
        // Bands are h / 40 rows high, at least 1. With h = 480 that is 12 rows, so rows 312 to 323
        // are light and 324 to 335 dark.
        const bool furrow = ((y / std::max(1, h / 40)) % 2) == 0;
        r = 70 + 40 * t;
        g = (furrow ? 150.f : 135.f) - 40 * t;
        b = 60;
      }
      const float dx = static_cast<float>(x) - sunX, dy = static_cast<float>(y) - sunY;
      if (dx * dx + dy * dy < sunR * sunR) {
        r = 255;
        g = 214;
        b = 90;
      }
      // Comes after the sun so that the mark wins wherever the two overlap.
      if (x < mark && y < mark) {
        r = 230;
        g = 40;
        b = 50;
      }
      p[0] = static_cast<std::uint8_t>(r);
      p[1] = static_cast<std::uint8_t>(g);
      p[2] = static_cast<std::uint8_t>(b);
    }
  }
}

class SyntheticTexture final : public CameraTexture {
 public:
  explicit SyntheticTexture(std::shared_ptr<SyntheticPicture> picture)
      : picture_(std::move(picture)) {}
  // Only flags the record, which pictures_ still holds, so a test can see the release afterwards.
  ~SyntheticTexture() override { picture_->released = true; }
  SyntheticTexture(const SyntheticTexture&) = delete;
  SyntheticTexture& operator=(const SyntheticTexture&) = delete;

  void Play() override {
    ++picture_->playCalls;
    // The call is counted even for an unknown device, but playing stays false.
    if (picture_->knownDevice) picture_->playing = true;
  }
  bool isPlaying() const override { return picture_->playing; }
  int width() const override { return picture_->width; }
  int height() const override { return picture_->height; }
  bool videoVerticallyMirrored() const override { return picture_->mirrored; }
  int videoRotationAngle() const override { return picture_->rotation; }
  const std::string& deviceName() const override { return picture_->deviceName; }
  // Painted on first use and again when the reported size changes, so tests
  // that never draw never pay for it.
  const std::uint8_t* pixels() const override {
    if (!picture_->playing || picture_->width <= 0 || picture_->height <= 0) return nullptr;
    // Only a new size repaints and moves the serial; mirroring and rotation are reported beside
    // the pixels, not painted into them.
    if (paintedW_ != picture_->width || paintedH_ != picture_->height) {
      PaintPicture(rgba_, picture_->width, picture_->height);
      paintedW_ = picture_->width;
      paintedH_ = picture_->height;
      ++serial_;
    }
    return rgba_.data();
  }
  std::uint64_t pictureSerial() const override { return serial_; }

 private:
  std::shared_ptr<SyntheticPicture> picture_;
  mutable std::vector<std::uint8_t> rgba_;
  mutable int paintedW_ = 0, paintedH_ = 0;
  mutable std::uint64_t serial_ = 0;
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
      // Each side falls back by itself: a 1280 by 0 device opened at 640 by 480 reports 1280 by
      // 480.
      p->width = d.width > 0 ? d.width : width;
      p->height = d.height > 0 ? d.height : height;
      p->mirrored = d.mirrored;
      p->rotation = d.rotation;
      // Where several devices share a name, the first one added is used.
      break;
    }
  pictures_.push_back(p);
  return std::make_unique<SyntheticTexture>(std::move(p));
}

}  // namespace groove
