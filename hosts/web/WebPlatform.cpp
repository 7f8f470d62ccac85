// Platform services through the page's JavaScript (hosts/web/js/).
#include "hosts/web/WebPlatform.h"

#include "hosts/web/WebCameraTexture.h"

extern "C" {
void groove_js_vibrate(int ms);
void groove_js_quit();
int groove_js_camera_count();
void groove_js_camera_start(int width, int height);
void groove_js_camera_stop();
int groove_js_camera_state();  // 0 not started, 1 waiting, 2 running, 3 refused or failed
int groove_js_camera_width();
int groove_js_camera_height();
}

namespace groove {

void WebPlatform::Vibrate() {
  Platform::Vibrate();
  groove_js_vibrate(kVibrateMs);
}

void WebPlatform::Quit() {
  Platform::Quit();
  groove_js_quit();
}

std::vector<CameraDevice> WebPlatform::Cameras() {
  // The browser names no camera before the player allows one; what we can
  // ask for is "the one facing away", which a phone maps to its rear camera.
  if (groove_js_camera_count() <= 0) return {};
  return {CameraDevice{"environment", false}};
}

std::unique_ptr<CameraTexture> WebPlatform::OpenCamera(const std::string& name, int width,
                                                       int height) {
  return std::make_unique<WebCameraTexture>(name, width, height);
}

WebCameraTexture::~WebCameraTexture() {
  if (started_) groove_js_camera_stop();
}

void WebCameraTexture::Play() {
  if (started_) return;
  started_ = true;
  groove_js_camera_start(width_, height_);
}

bool WebCameraTexture::isPlaying() const {
  return started_ && groove_js_camera_state() == 2;
}

// Until the stream runs (or when it never will) the picture is the size
// that was asked for, so a reader dividing by it never divides by zero.
int WebCameraTexture::width() const {
  int w = isPlaying() ? groove_js_camera_width() : 0;
  return w > 0 ? w : width_;
}

int WebCameraTexture::height() const {
  int h = isPlaying() ? groove_js_camera_height() : 0;
  return h > 0 ? h : height_;
}

}  // namespace groove
