// A live camera picture.
#pragma once

#include <cstdint>
#include <string>

namespace groove {

// A live camera picture. Size, mirroring and rotation may only be known
// after the first frames, so readers poll them every frame.
class CameraTexture {
 public:
  virtual ~CameraTexture() = default;
  virtual void Play() = 0;
  virtual bool isPlaying() const = 0;
  virtual int width() const = 0;
  virtual int height() const = 0;
  virtual bool videoVerticallyMirrored() const = 0;
  virtual int videoRotationAngle() const = 0;
  virtual const std::string& deviceName() const = 0;
  // The latest picture for a host to draw: width() x height() RGBA pixels,
  // top row first, or null while none has arrived. pictureSerial() changes
  // with every new picture, so a host uploads only what changed.
  virtual const std::uint8_t* pixels() const { return nullptr; }
  virtual std::uint64_t pictureSerial() const { return 0; }
  // Hosts whose cameras deliver pictures on their own schedule poll here,
  // once a frame, on the main thread.
  virtual void Poll() {}
};

}  // namespace groove
