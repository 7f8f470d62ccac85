// A live camera picture.
#pragma once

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
};

}  // namespace groove
