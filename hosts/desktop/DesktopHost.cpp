// Window, input, pacing and screenshots of the desktop host.
#include "hosts/desktop/DesktopHost.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/core/Scene.h"
#include "engine/core/Schema.h"

namespace groove {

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
  bool software = options.offscreen || options.software;
  if (!software)
    renderer_ =
        SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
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

std::string DesktopHost::DefaultDataDir() {
  char* pref = SDL_GetPrefPath("FreefallGroove", "FreefallGroove");
  if (!pref) {
    std::fprintf(stderr, "groove: no per-user data folder (%s): saving here\n", SDL_GetError());
    return ".";
  }
  std::string data = pref;
  SDL_free(pref);
  if (data.size() > 1 && data.back() == '/') data.pop_back();
  return data;
}

void DesktopHost::UpdateBox() {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) SDL_GetWindowSize(window_, &w, &h);
  box_ = Letterbox::Fit(w, h);
}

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
  painter_->Paint(runtime_->drawList(), box_);
}

bool DesktopHost::SaveScreenshot(const std::string& path) {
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

void DesktopHost::ApplyFramePacing() {
  Uint64 freq = SDL_GetPerformanceFrequency();
  Uint64 now = SDL_GetPerformanceCounter();
  int target = runtime_->time.targetFrameRate;
  if (target != pacedRate_ || nextFrame_ == 0) {
    pacedRate_ = target;
    SDL_RenderSetVSync(renderer_, target <= 0 ? 1 : 0);
    SDL_RendererInfo info;
    vsyncWorks_ = target <= 0 && SDL_GetRendererInfo(renderer_, &info) == 0 &&
                  (info.flags & SDL_RENDERER_PRESENTVSYNC) && !(info.flags & SDL_RENDERER_SOFTWARE);
    nextFrame_ = now;
  }
  int rate = target;
  if (rate <= 0) {
    if (vsyncWorks_) return;
    // No vsync to wait on: hold the display's rate instead of spinning.
    SDL_DisplayMode mode;
    int display = SDL_GetWindowDisplayIndex(window_);
    rate = (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
               ? mode.refresh_rate
               : 60;
  }
  Uint64 period = freq / static_cast<Uint64>(rate);
  nextFrame_ += period;
  if (now > nextFrame_ + period) {
    nextFrame_ = now;  // fell behind (a load, a dragged window): do not race to catch up
    return;
  }
  while (now < nextFrame_) {
    Uint64 left = nextFrame_ - now;
    Uint64 ms = left * 1000 / freq;
    if (ms > 1) SDL_Delay(static_cast<Uint32>(ms - 1));
    now = SDL_GetPerformanceCounter();
  }
}

void DesktopHost::Run() {
  Uint64 freq = SDL_GetPerformanceFrequency();
  Uint64 last = SDL_GetPerformanceCounter();
  double dt = 1.0 / 60;
  while (!quitting()) {
    if (!PumpEvents()) break;
    Step(dt);
    Present();
    ApplyFramePacing();
    Uint64 now = SDL_GetPerformanceCounter();
    dt = static_cast<double>(now - last) / static_cast<double>(freq);
    last = now;
  }
}

}  // namespace groove
