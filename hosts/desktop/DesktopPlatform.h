// The desktop's platform services: vibration as a short rumble on a game
// controller or haptic device when one is plugged in (a log line otherwise),
// and quitting, which ends the host's loop.
#pragma once

#include <SDL.h>

#include <functional>
#include <string>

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

  // The host forwards device hot-plug events; only one device rumbles.
  void OnControllerAdded(int deviceIndex);
  void OnControllerRemoved(SDL_JoystickID instance);
  void OpenHaptic();

 private:
  void Close();
  std::function<void(const std::string&)> log_;
  SDL_GameController* controller_ = nullptr;
  SDL_Haptic* haptic_ = nullptr;
};

}  // namespace groove
