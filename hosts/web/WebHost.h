// The web host: the runtime driven by the browser's animation frames, input
// from html5.h (fingers, the mouse as the first finger, Escape and the
// browser's back gesture as the back key), the draw list handed to the
// page's painter, Web Audio, the data folder kept in IndexedDB and the
// page's life (a hidden tab pauses; the first frame back is a normal one).
#pragma once

#include <emscripten/html5.h>

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/platform/TouchTracker.h"
#include "hosts/web/DrawListPacker.h"
#include "hosts/web/WebAudio.h"
#include "hosts/web/WebPlatform.h"

namespace groove {

class WebHost {
 public:
  static constexpr double kNormalFrame = 1.0 / 60.0;
  static constexpr int kFrameSamples = 1200;  // frame costs kept for the page's figures

  WebHost();
  Runtime& runtime() { return *runtime_; }
  // Input callbacks and services; call before the first frame.
  void Open();
  // One animation frame: input, the runtime's frame, sound, the picture.
  void Frame();

  // The page's figures: a quantile of the cost in milliseconds over the last
  // frames of the whole frame function (painting included), or with game
  // set, of the runtime's frame alone; and how many frames there were.
  double FrameCostMs(double quantile, bool game = false) const;
  int frameSamples() const { return samples_; }
  bool hidden() const { return hidden_; }
  // The page is left (pagehide): as a hidden tab, the progress is saved.
  void Leave() { SetHidden(true); }
  // Game pixels (origin bottom-left) to the page's CSS pixels (origin top-left).
  Vec2 GameToClient(Vec2 game) const;

  // Around the runtime's frame (the session's recording and digests), and
  // the tab hidden or shown just before the game hears it as its focus.
  std::function<void(Runtime&, double dt)> beforeFrame;
  std::function<void(Runtime&)> afterFrame;
  std::function<void(bool focused)> focusChanged;

 private:
  static EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* self);
  static EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* self);
  static EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* self);
  static EM_BOOL OnVisibility(int type, const EmscriptenVisibilityChangeEvent* e, void* self);
  static EM_BOOL OnBlur(int type, const EmscriptenFocusEvent* e, void* self);
  void ReadLayout();
  Vec2 ClientToGame(double clientX, double clientY) const;
  void SetHidden(bool hidden);
  // Paints the frame packed last; whether every sprite in it had its art.
  bool Paint();
  void ShowFirstFrame();

  std::unique_ptr<WebPlatform> platform_;
  std::unique_ptr<Runtime> runtime_;
  DrawListPacker packer_;
  TouchTracker touches_;
  WebAudio audio_;
  bool backDown_ = false;
  bool hidden_ = false;
  bool resumed_ = true;  // the next frame is the first (or the first back): normal length
  bool firstFrameRun_ = false;
  bool firstFrameShown_ = false;  // once the first frame's art is in
  double lastFrameMs_ = 0;
  // Where the canvas is: CSS pixels from the page's top-left, and its
  // drawing buffer in device pixels (the runtime's screen).
  double left_ = 0, top_ = 0, cssWidth_ = 1, cssHeight_ = 1;
  int width_ = 1, height_ = 1;
  std::array<float, kFrameSamples> costs_{};
  std::array<float, kFrameSamples> gameCosts_{};
  int samples_ = 0, nextSample_ = 0;
};

}  // namespace groove
