// The page's one live camera picture: a video element fed by getUserMedia.
// Its size is only known once the stream runs, and stays 0 x 0 when the
// player refuses the camera; the painter draws the video where the draw
// list has a camera picture.
#pragma once

#include <string>

#include "engine/platform/CameraTexture.h"

namespace groove {

class WebCameraTexture : public CameraTexture {
 public:
  WebCameraTexture(std::string name, int width, int height)
      : name_(std::move(name)), width_(width), height_(height) {}
  ~WebCameraTexture() override;
  void Play() override;
  bool isPlaying() const override;
  int width() const override;
  int height() const override;
  // The browser hands us the picture upright and unmirrored.
  bool videoVerticallyMirrored() const override { return false; }
  int videoRotationAngle() const override { return 0; }
  const std::string& deviceName() const override { return name_; }

 private:
  std::string name_;
  int width_, height_;  // what was asked for
  bool started_ = false;
};

}  // namespace groove
