// The desktop host: an SDL window (or the offscreen driver) showing the game
// letterboxed to its portrait aspect, mouse and fingers as touches, the back
// keys, the mixer for sound, the data folder and the frame pacing.
#pragma once

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/platform/ScreenInsets.h"
#include "engine/platform/TouchTracker.h"
#include "hosts/desktop/AudioMixer.h"
#include "hosts/desktop/DesktopPlatform.h"
#include "hosts/desktop/DrawListPainter.h"
#include "hosts/desktop/Letterbox.h"

namespace groove {

class DesktopHost {
 public:
  struct Options {
    bool offscreen = false;  // SDL's offscreen driver and the software renderer
    bool software = false;   // the software renderer in a real window
    bool audio = true;
    int windowWidth = 450;  // logical pixels
    int windowHeight = 800;
    // A simulated notch and bars (logical pixels of the window's edges),
    // passed to the game as the safe area of the part the game covers.
    ScreenInsets safeArea;
    bool syntheticCamera = false;  // a made-up rear camera instead of the machine's
  };

  DesktopHost() = default;
  ~DesktopHost();
  DesktopHost(const DesktopHost&) = delete;
  DesktopHost& operator=(const DesktopHost&) = delete;

  // Window, renderer, runtime and services. False, with error() set, when
  // SDL cannot give us a window.
  bool Open(const Options& options);
  const std::string& error() const { return error_; }

  Runtime& runtime() { return *runtime_; }
  DesktopPlatform& platform() { return *platform_; }
  DrawListPainter& painter() { return *painter_; }
  AudioMixer& mixer() { return mixer_; }
  SDL_Renderer* renderer() { return renderer_; }
  const Letterbox& box() const { return box_; }

  // SDL's per-user folder for the game's saves; "." when there is none.
  static std::string DefaultDataDir();

  // Window events and input into the runtime for the coming frame. False
  // once the window was closed.
  bool PumpEvents();
  // One frame of dt seconds: the runtime's frame, the sound, the picture.
  // Does not present, so a screenshot can read the frame first.
  void Step(double dt);
  // The sound and the picture of the runtime's last frame (for a driver,
  // such as the script runner, that runs the frames itself). A picture the
  // same as the last one painted (same items, same letterbox) is not painted
  // again until the window asks for it (exposed, resized).
  void Draw();
  // The next Draw paints even a picture already shown.
  void Repaint() { repaint_ = true; }
  // Frames painted since Open (a still screen adds none).
  uint64_t paintedFrames() const { return paintedFrames_; }
  // Fits the game to the drawable's current size and tells the runtime.
  void PrepareScreen();
  // Shows what Draw painted; nothing when it painted nothing. Whether it
  // showed a new picture.
  bool Present();
  // What the window shows, at the window's pixel size.
  bool SaveScreenshot(const std::string& path);

  // The interactive loop until the window closes or the game quits.
  void Run();
  // Called in Step with the frame's input in place, just before the runtime
  // runs it, and just after (recordings and digests hang here).
  std::function<void(Runtime&, double dt)> beforeFrame;
  std::function<void(Runtime&)> afterFrame;
  bool quitting() const { return quit_ || platform_->quitRequested; }

 private:
  void UpdateBox();
  // Whether the renderer is GL drawn by a rasterizer on the CPU.
  bool GLIsSoftware() const;
  // Whether the machine shows a GPU device GL could draw with.
  static bool GpuPresent();
  Vec2 WindowToGame(float wx, float wy) const;  // window (logical) coordinates
  void BuildInput();
  // Waits out the rest of the frame's period (none when the present already
  // waited for the display).
  void ApplyFramePacing(bool presented);
  static void SleepUntil(std::chrono::steady_clock::time_point deadline);

  Options options_;
  std::string error_;
  bool sdlUp_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<DrawListPainter> painter_;
  std::unique_ptr<DesktopPlatform> platform_;
  std::unique_ptr<Runtime> runtime_;
  AudioMixer mixer_;
  Letterbox box_;

  // Input gathered between frames.
  TouchTracker touches_;
  bool backDown_ = false;
  bool quit_ = false;

  // Painting.
  bool fresh_ = false;   // Draw painted a picture not presented yet
  bool repaint_ = true;  // the window lost its pixels: paint even a still frame
  uint64_t paintedFrames_ = 0;

  // Pacing.
  static constexpr int kVsyncEarlyFrames = 10;
  int pacedRate_ = 0;  // the targetFrameRate the renderer is set up for
  bool paceStarted_ = false;
  bool vsyncWorks_ = false;
  int vsyncEarly_ = 0;  // presents running that came well before the display's period
  std::chrono::steady_clock::time_point nextFrame_, lastPaced_;
};

}  // namespace groove
