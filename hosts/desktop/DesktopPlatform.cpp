// Rumble devices and vibration.
#include "hosts/desktop/DesktopPlatform.h"

#include "engine/platform/SyntheticCameras.h"
#include "hosts/desktop/V4LCameras.h"

namespace groove {

DesktopPlatform::~DesktopPlatform() {
  Close();
}

// Both pointers are cleared after closing, so a second call finds nothing left to close.
void DesktopPlatform::Close() {
  if (controller_) SDL_GameControllerClose(controller_);
  if (haptic_) SDL_HapticClose(haptic_);
  controller_ = nullptr;
  haptic_ = nullptr;
}

// The outputs are tried in order and the first that reports success ends the call; a device that
// refuses the rumble falls through to the next. 0xc000 of 0xffff is about 0.75, the same strength
// the haptic device gets.
void DesktopPlatform::Vibrate() {
  Platform::Vibrate();
  if (controller_ && SDL_GameControllerRumble(controller_, 0xc000, 0xc000, kRumbleMs) == 0) return;
  if (haptic_ && SDL_HapticRumblePlay(haptic_, 0.75f, kRumbleMs) == 0) return;
  if (log_) log_("vibrate");
}

std::vector<CameraDevice> DesktopPlatform::Cameras() {
  return syntheticCameras_ ? syntheticCameras_->Cameras() : V4LCameras::List();
}

std::unique_ptr<CameraTexture> DesktopPlatform::OpenCamera(const std::string& name, int width,
                                                           int height) {
  if (syntheticCameras_) return syntheticCameras_->OpenCamera(name, width, height);
  return V4LCameras::Open(name, width, height, log_);
}

void DesktopPlatform::UseSyntheticCamera() {
  auto cameras = std::make_unique<SyntheticCameras>();
  cameras->AddCamera("Synthetic rear camera", false);
  syntheticCameras_ = std::move(cameras);
}

void DesktopPlatform::OnControllerAdded(int deviceIndex) {
  // The first controller opened keeps the role until it is removed; others added meanwhile are
  // ignored.
  if (controller_ || !SDL_IsGameController(deviceIndex)) return;
  controller_ = SDL_GameControllerOpen(deviceIndex);
}

void DesktopPlatform::OnControllerRemoved(SDL_JoystickID instance) {
  if (!controller_) return;
  SDL_Joystick* j = SDL_GameControllerGetJoystick(controller_);
  // Removal is reported by instance id, not by the device index used for opening, so the ids are
  // compared.
  if (j && SDL_JoystickInstanceID(j) == instance) {
    SDL_GameControllerClose(controller_);
    controller_ = nullptr;
  }
}

void DesktopPlatform::OpenHaptic() {
  if (haptic_ || SDL_NumHaptics() <= 0) return;
  haptic_ = SDL_HapticOpen(0);
  // A device without simple rumble is closed again, so a non-null haptic_ is one ready to play.
  if (haptic_ && SDL_HapticRumbleInit(haptic_) != 0) {
    SDL_HapticClose(haptic_);
    haptic_ = nullptr;
  }
}

}  // namespace groove
