// The desktop's platform services: vibration as a short rumble on a game
// controller or haptic device when one is plugged in (a log line otherwise),
// quitting, which ends the host's loop, and the machine's cameras through
// Video4Linux (or one made-up rear camera, for screenshots without a device).
#pragma once

#include <SDL.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Platform.h"

namespace groove {

class DesktopPlatform : public Platform {
 public:
  static constexpr Uint32 kRumbleMs = 120;

  explicit DesktopPlatform(std::function<void(const std::string&)> log) : log_(std::move(log)) {}
  ~DesktopPlatform() override;
  DesktopPlatform(const DesktopPlatform&) = delete;
  DesktopPlatform& operator=(const DesktopPlatform&) = delete;

  void Vibrate() override;
  std::vector<CameraDevice> Cameras() override;
  std::unique_ptr<CameraTexture> OpenCamera(const std::string& name, int width,
                                            int height) override;
  void UseSyntheticCamera();

  // The host forwards device hot-plug events; only one device rumbles.
  void OnControllerAdded(int deviceIndex);
  void OnControllerRemoved(SDL_JoystickID instance);
  void OpenHaptic();

 private:
  void Close();
  std::function<void(const std::string&)> log_;
  SDL_GameController* controller_ = nullptr;
  SDL_Haptic* haptic_ = nullptr;
  std::unique_ptr<Platform> syntheticCameras_;
};

}  // namespace groove
