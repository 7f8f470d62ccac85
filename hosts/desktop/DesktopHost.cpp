// Window, input, pacing and screenshots of the desktop host.
#include "hosts/desktop/DesktopHost.h"

#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

#include "engine/core/Scene.h"
#include "engine/core/Schema.h"

namespace groove {

// Also runs after a failed Open, so each handle is tested before it is destroyed. The mixer is a
// direct member and would otherwise be destroyed only after this body, behind SDL_Quit, which is
// why it is closed by hand. The renderer goes before the window it draws to.
DesktopHost::~DesktopHost() {
  runtime_.reset();  // the scene goes before the services it used
  mixer_.Close();
  painter_.reset();
  platform_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (sdlUp_) {
    if (TTF_WasInit()) TTF_Quit();
    SDL_Quit();
  }
}

bool DesktopHost::Open(const Options& options) {
  options_ = options;
  if (options.offscreen) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // A scripted run is not for listening: the mixer still runs, into nothing,
    // unless the caller chose a driver.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // The software renderer needs no GL; loading the GPU stack only costs
    // start-up time (and its driver's allocations are never given back).
    setenv("SDL_VIDEO_EGL_DRIVER", "none", 0);
  }
  // Touches arrive as finger events only; the mouse is the first finger.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error_ = std::string("cannot start SDL video: ") + SDL_GetError();
    return false;
  }
  sdlUp_ = true;
  if (!options.offscreen) SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC);

  Uint32 windowFlags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.offscreen) windowFlags = 0;
  window_ = SDL_CreateWindow("Freefall Groove", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             options.windowWidth, options.windowHeight, windowFlags);
  if (!window_) {
    error_ = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  SDL_SetWindowMinimumSize(window_, 90, 160);
  bool software = options.offscreen || options.software || !GpuPresent();
  // SDL would put the software renderer's window surface on a GL texture
  // (Mesa's threads and a copy of the window each frame): the plain window
  // surface it is.
  if (software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (!software) {
    renderer_ =
        SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (renderer_ && GLIsSoftware()) {
      // A GL that rasterizes on the CPU itself (Mesa's, where there is no
      // GPU driver) costs more time and memory than SDL's own software
      // renderer, and gives no vsync: the software renderer it is.
      SDL_DestroyRenderer(renderer_);
      renderer_ = nullptr;
      SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
  }
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) {
    error_ = std::string("cannot create a renderer: ") + SDL_GetError();
    return false;
  }
  platform_ = std::make_unique<DesktopPlatform>([this](const std::string& line) {
    if (runtime_) runtime_->log.Write(line);
  });
  if (options.syntheticCamera) platform_->UseSyntheticCamera();
  if (!options.offscreen) {
    for (int i = 0; i < SDL_NumJoysticks(); ++i) platform_->OnControllerAdded(i);
    platform_->OpenHaptic();
  }
  runtime_ = std::make_unique<Runtime>(platform_.get(), nullptr);
  painter_ = std::make_unique<DrawListPainter>(renderer_, runtime_->assets());
  if (options.audio) mixer_.Open();
  UpdateBox();
  runtime_->SetScreen(box_.width, box_.height);
  return true;
}

bool DesktopHost::GpuPresent() {
#ifdef __linux__
  // GL without a GPU device is Mesa's CPU rasterizer: loading it alone costs
  // tens of megabytes, for a picture SDL's software renderer makes cheaper.
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec))
    if (entry.path().filename().string().rfind("renderD", 0) == 0) return true;
  return std::filesystem::exists("/dev/nvidia0", ec);
#else
  return true;
#endif
}

bool DesktopHost::GLIsSoftware() const {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer_, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0)
    return false;
  // The renderer's context is current: ask GL who draws.
  using GetString = const unsigned char* (*)(unsigned);
  constexpr unsigned kGLRenderer = 0x1F01;
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = getString ? getString(kGLRenderer) : nullptr;
  if (!name) return false;
  const std::string who(reinterpret_cast<const char*>(name));
  return who.find("llvmpipe") != std::string::npos || who.find("softpipe") != std::string::npos ||
         who.find("Software Rasterizer") != std::string::npos;
}

std::string DesktopHost::DefaultDataDir() {
  char* pref = SDL_GetPrefPath("FreefallGroove", "FreefallGroove");
  if (!pref) {
    std::fprintf(stderr, "groove: no per-user data folder (%s): saving here\n", SDL_GetError());
    return ".";
  }
  std::string data = pref;
  SDL_free(pref);
  // SDL's path ends in a separator, dropped here so callers can add their own; the size test keeps
  // a bare "/" intact.
  if (data.size() > 1 && data.back() == '/') data.pop_back();
  return data;
}

void DesktopHost::UpdateBox() {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) SDL_GetWindowSize(window_, &w, &h);
  box_ = Letterbox::Fit(w, h);
}

// Mouse events come in logical window units while box_ is in drawable pixels. On a window 450 wide
// with a drawable 900 wide, sx is 2, so x = 100 becomes 200 before the letterbox maps it. A
// zero-sized window gets scale 1 instead of a division by zero.
Vec2 DesktopHost::WindowToGame(float wx, float wy) const {
  int ww = 1, wh = 1, dw = 1, dh = 1;
  SDL_GetWindowSize(window_, &ww, &wh);
  if (SDL_GetRendererOutputSize(renderer_, &dw, &dh) != 0) {
    dw = ww;
    dh = wh;
  }
  float sx = ww > 0 ? static_cast<float>(dw) / static_cast<float>(ww) : 1.f;
  float sy = wh > 0 ? static_cast<float>(dh) / static_cast<float>(wh) : 1.f;
  return box_.ToGame(wx * sx, wy * sy);
}

bool DesktopHost::PumpEvents() {
  SDL_Event e;
  int dw = 1, dh = 1;
  SDL_GetRendererOutputSize(renderer_, &dw, &dh);
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        quit_ = true;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
            e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
          touches_.CancelAll();
          BuildInput();  // the cancelled touches reach the game before it stops
          runtime_->SetFocused(false);
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                   e.window.event == SDL_WINDOWEVENT_RESTORED) {
          runtime_->SetFocused(true);
        }
        // The window's pixels were lost or its size changed: paint anew.
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
            e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
            e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN)
          repaint_ = true;
        break;
      case SDL_KEYDOWN:
        if (!e.key.repeat &&
            (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_BACKSPACE ||
             e.key.keysym.sym == SDLK_AC_BACK))
          backDown_ = true;
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        touches_.MouseDown(
            WindowToGame(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        touches_.MouseUp(
            WindowToGame(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        touches_.MouseMove(
            WindowToGame(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        Vec2 at =
            box_.ToGame(e.tfinger.x * static_cast<float>(dw), e.tfinger.y * static_cast<float>(dh));
        if (e.type == SDL_FINGERDOWN)
          touches_.FingerDown(e.tfinger.fingerId, at);
        else if (e.type == SDL_FINGERMOTION)
          touches_.FingerMove(e.tfinger.fingerId, at);
        else
          touches_.FingerUp(e.tfinger.fingerId, at);
        break;
      }
      case SDL_CONTROLLERDEVICEADDED:
        platform_->OnControllerAdded(e.cdevice.which);
        break;
      case SDL_CONTROLLERDEVICEREMOVED:
        platform_->OnControllerRemoved(e.cdevice.which);
        break;
      default:
        break;
    }
  }
  return !quit_;
}

void DesktopHost::BuildInput() {
  runtime_->input.SetFrame(touches_.BuildFrame(), backDown_);
  backDown_ = false;
}

void DesktopHost::PrepareScreen() {
  UpdateBox();
  runtime_->SetScreen(box_.width, box_.height);
  // The window's insets in drawable pixels, less what the bars already keep clear.
  int ww = 1, wh = 1, dw = 1, dh = 1;
  SDL_GetWindowSize(window_, &ww, &wh);
  if (SDL_GetRendererOutputSize(renderer_, &dw, &dh) != 0) {
    dw = ww;
    dh = wh;
  }
  const float sx = ww > 0 ? static_cast<float>(dw) / static_cast<float>(ww) : 1.f;
  const float sy = wh > 0 ? static_cast<float>(dh) / static_cast<float>(wh) : 1.f;
  const ScreenInsets& in = options_.safeArea;
  // An inset of 30 at scale 2 is 60 pixels; a 40-pixel bar leaves 20 to avoid, and an 80-pixel bar
  // leaves 0, never a negative inset.
  auto clear = [](float inset, float scale, int bar) {
    return std::max(0.f, inset * scale - static_cast<float>(bar));
  };
  runtime_->SetSafeArea({clear(in.left, sx, box_.x), clear(in.right, sx, dw - box_.x - box_.width),
                         clear(in.top, sy, box_.y),
                         clear(in.bottom, sy, dh - box_.y - box_.height)});
}

void DesktopHost::Step(double dt) {
  PrepareScreen();
  BuildInput();
  if (beforeFrame) beforeFrame(*runtime_, dt);
  runtime_->Frame(dt);
  if (afterFrame) afterFrame(*runtime_);
  Draw();
}

void DesktopHost::Draw() {
  mixer_.Play(runtime_->audioList());
  // The runtime ran the frame either way; a picture the same as the one
  // shown is not painted (nor presented) again.
  fresh_ = repaint_ || !painter_->Shows(runtime_->drawList(), box_);
  if (!fresh_) return;
  painter_->Paint(runtime_->drawList(), box_);
  repaint_ = false;
  ++paintedFrames_;
}

bool DesktopHost::Present() {
  if (!fresh_) return false;
  SDL_RenderPresent(renderer_);
  fresh_ = false;
  return true;
}

bool DesktopHost::SaveScreenshot(const std::string& path) {
  // After a present the back buffer may hold anything: paint what is shown.
  if (!fresh_) painter_->PaintShown(box_);
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) return false;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return false;
  bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels,
                                 s->pitch) == 0 &&
            IMG_SavePNG(s, path.c_str()) == 0;
  if (!ok) error_ = std::string("cannot write ") + path + ": " + SDL_GetError();
  SDL_FreeSurface(s);
  return ok;
}

void DesktopHost::SleepUntil(std::chrono::steady_clock::time_point deadline) {
  using namespace std::chrono;
  // One sleep to about a millisecond before the deadline (a sleep may wake
  // late by the system's timer slack), then short ones up to it: no spinning.
  const auto now = steady_clock::now();
  if (deadline - now > milliseconds(1)) std::this_thread::sleep_until(deadline - milliseconds(1));
  while (steady_clock::now() + microseconds(50) < deadline)
    std::this_thread::sleep_for(microseconds(100));
}

void DesktopHost::ApplyFramePacing(bool presented) {
  using namespace std::chrono;
  const auto now = steady_clock::now();
  const int target = runtime_->time.targetFrameRate;
  if (target != pacedRate_ || !paceStarted_) {
    pacedRate_ = target;
    paceStarted_ = true;
    SDL_RenderSetVSync(renderer_, target <= 0 ? 1 : 0);
    SDL_RendererInfo info;
    vsyncWorks_ = target <= 0 && SDL_GetRendererInfo(renderer_, &info) == 0 &&
                  (info.flags & SDL_RENDERER_PRESENTVSYNC) && !(info.flags & SDL_RENDERER_SOFTWARE);
    vsyncEarly_ = 0;
    nextFrame_ = now;
    lastPaced_ = now;
  }
  int rate = target;
  if (rate <= 0) {
    // No vsync to wait on: hold the display's rate instead of spinning.
    SDL_DisplayMode mode;
    int display = SDL_GetWindowDisplayIndex(window_);
    rate = (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
               ? mode.refresh_rate
               : 60;
  }
  const auto period = duration_cast<steady_clock::duration>(duration<double>(1.0 / rate));
  if (target <= 0 && vsyncWorks_ && presented) {
    // The present waited for the display, unless the display only says it
    // does (a virtual one): frames coming much faster than its rate, several
    // running, hand the pacing to the clock.
    vsyncEarly_ = now - lastPaced_ < period * 3 / 4 ? vsyncEarly_ + 1 : 0;
    if (vsyncEarly_ >= kVsyncEarlyFrames) vsyncWorks_ = false;
    nextFrame_ = lastPaced_ = now;
    return;
  }
  // A frame not presented waits a display period too (from the last
  // present, when vsync paces the rest).
  nextFrame_ += period;
  if (now > nextFrame_ + period) {
    nextFrame_ = lastPaced_ =
        now;  // fell behind (a load, a dragged window): do not race to catch up
    return;
  }
  SleepUntil(nextFrame_);
  lastPaced_ = steady_clock::now();
}

void DesktopHost::Run() {
  Uint64 freq = SDL_GetPerformanceFrequency();
  Uint64 last = SDL_GetPerformanceCounter();
  double dt = 1.0 / 60;
  while (!quitting()) {
    if (!PumpEvents()) break;
    Step(dt);
    ApplyFramePacing(Present());
    Uint64 now = SDL_GetPerformanceCounter();
    dt = static_cast<double>(now - last) / static_cast<double>(freq);
    last = now;
  }
}

}  // namespace groove
