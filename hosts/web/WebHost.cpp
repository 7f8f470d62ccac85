// Browser events, the frame and the page's life.
#include "hosts/web/WebHost.h"

#include <emscripten.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/core/Scene.h"

extern "C" {
// js/layout.js, js/painter.js and the rest of js/
void groove_js_layout(double* leftTopCssWidthHeight, int* pixelWidthHeight);
void groove_js_sprite(int number, const char* name, int length);
int groove_js_paint(const void* records, int count, int width, int height, float r, float g,
                    float b);
int groove_js_take_back();
void groove_js_storage_flush();
int groove_js_audio_rate();
void groove_js_audio_hidden(int hidden);
void groove_js_page_watch_leave();
void groove_js_storage_hold();
void groove_js_storage_put_now();
void groove_js_first_frame();
}

namespace groove {

namespace {
constexpr const char* kScreen = "#screen";  // the page-filling element around the canvas
}

// The platform is built first because the runtime gets a bare pointer to it. The class also
// declares it before the runtime, so it is destroyed after it; keep both orders.
WebHost::WebHost()
    : packer_([](int number, const std::string& name) {
        groove_js_sprite(number, name.data(), static_cast<int>(name.size()));
      }) {
  platform_ = std::make_unique<WebPlatform>();
  runtime_ = std::make_unique<Runtime>(platform_.get(), nullptr);
}

void WebHost::Open() {
  // Every save goes on to IndexedDB at once, so closing the tab right after
  // a death keeps it; the page runs one flush at a time.
  runtime_->files.SetAfterWrite([] { groove_js_storage_flush(); });
  emscripten_set_touchstart_callback(kScreen, this, EM_TRUE, OnTouch);
  emscripten_set_touchmove_callback(kScreen, this, EM_TRUE, OnTouch);
  emscripten_set_touchend_callback(kScreen, this, EM_TRUE, OnTouch);
  emscripten_set_touchcancel_callback(kScreen, this, EM_TRUE, OnTouch);
  emscripten_set_mousedown_callback(kScreen, this, EM_TRUE, OnMouse);
  // Moves and the release anywhere on the page, so a drag out of the game ends.
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnMouse);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnMouse);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKey);
  emscripten_set_visibilitychange_callback(this, EM_TRUE, OnVisibility);
  groove_js_page_watch_leave();
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnBlur);
  audio_.Open(groove_js_audio_rate());
  ReadLayout();
  runtime_->SetScreen(width_, height_);
}

// The starting values stand if the page fills nothing in, and every size is held to at least 1,
// because the two coordinate conversions divide by them.
void WebHost::ReadLayout() {
  double css[4] = {0, 0, 1, 1};
  int px[2] = {1, 1};
  groove_js_layout(css, px);
  left_ = css[0];
  top_ = css[1];
  cssWidth_ = std::max(css[2], 1.0);
  cssHeight_ = std::max(css[3], 1.0);
  width_ = std::max(px[0], 1);
  height_ = std::max(px[1], 1);
}

// Scales CSS pixels to drawing-buffer pixels and flips y. With the canvas at left 100, 400 CSS
// pixels wide and 800 buffer pixels wide, clientX 300 gives (300 - 100) * 800 / 400 = 400. The
// layout used is that of the last ReadLayout.
Vec2 WebHost::ClientToGame(double clientX, double clientY) const {
  double x = (clientX - left_) * width_ / cssWidth_;
  double y = (clientY - top_) * height_ / cssHeight_;
  return {static_cast<float>(x), static_cast<float>(height_ - y)};
}

// The inverse of ClientToGame: in the same layout, game x 400 gives 100 + 400 * 400 / 800 = 300. A
// change to one needs the matching change in the other.
Vec2 WebHost::GameToClient(Vec2 game) const {
  double x = left_ + game.x * cssWidth_ / width_;
  double y = top_ + (height_ - game.y) * cssHeight_ / height_;
  return {static_cast<float>(x), static_cast<float>(y)};
}

EM_BOOL WebHost::OnTouch(int type, const EmscriptenTouchEvent* e, void* self) {
  auto* host = static_cast<WebHost*>(self);
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    // The event also lists fingers that merely rest on the screen; without this test a second
    // finger's start would press the first one again.
    if (!t.isChanged) continue;
    Vec2 at = host->ClientToGame(static_cast<double>(t.clientX), static_cast<double>(t.clientY));
    switch (type) {
      case EMSCRIPTEN_EVENT_TOUCHSTART:
        host->touches_.FingerDown(t.identifier, at);
        break;
      case EMSCRIPTEN_EVENT_TOUCHMOVE:
        host->touches_.FingerMove(t.identifier, at);
        break;
      case EMSCRIPTEN_EVENT_TOUCHEND:
        host->touches_.FingerUp(t.identifier, at);
        break;
      // Only touchcancel is left of the four types registered in Open; the tracker gets no
      // position for it.
      default:
        host->touches_.FingerCancel(t.identifier);
        break;
    }
  }
  return EM_TRUE;  // no scrolling, zooming or emulated mouse events
}

EM_BOOL WebHost::OnMouse(int type, const EmscriptenMouseEvent* e, void* self) {
  auto* host = static_cast<WebHost*>(self);
  Vec2 at = host->ClientToGame(static_cast<double>(e->clientX), static_cast<double>(e->clientY));
  switch (type) {
    case EMSCRIPTEN_EVENT_MOUSEDOWN:
      // Button 0 is the primary one; the others are left to the browser.
      if (e->button != 0) return EM_FALSE;
      host->touches_.MouseDown(at);
      return EM_TRUE;
    case EMSCRIPTEN_EVENT_MOUSEUP:
      if (e->button != 0) return EM_FALSE;
      host->touches_.MouseUp(at);
      return EM_FALSE;
    // Moves arrive from the whole window, with or without a button held, and are passed on either
    // way.
    default:
      host->touches_.MouseMove(at);
      return EM_FALSE;
  }
}

EM_BOOL WebHost::OnKey(int, const EmscriptenKeyboardEvent* e, void* self) {
  // A held key repeats its keydown; only the first one counts as a back press.
  if (e->repeat) return EM_FALSE;
  if (std::strcmp(e->key, "Escape") == 0 || std::strcmp(e->key, "Backspace") == 0 ||
      std::strcmp(e->key, "GoBack") == 0 || std::strcmp(e->key, "BrowserBack") == 0) {
    // Kept until the next Frame takes it, so several presses between two frames count as one.
    static_cast<WebHost*>(self)->backDown_ = true;
    return EM_TRUE;
  }
  return EM_FALSE;
}

EM_BOOL WebHost::OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* self) {
  static_cast<WebHost*>(self)->SetHidden(e->hidden != 0);
  return EM_FALSE;
}

EM_BOOL WebHost::OnBlur(int, const EmscriptenFocusEvent*, void* self) {
  // A finger or button held while the page lost focus never sends its end.
  static_cast<WebHost*>(self)->touches_.CancelAll();
  return EM_FALSE;
}

void WebHost::SetHidden(bool hidden) {
  if (hidden == hidden_) return;
  hidden_ = hidden;
  groove_js_audio_hidden(hidden ? 1 : 0);
  // The game hears it as a window's focus loss (and pauses a run); no frame
  // runs until the tab is back, and the first one back is a normal one.
  // A hidden game saves the player's progress, which goes into IndexedDB
  // at once, before the page may go.
  if (hidden) groove_js_storage_hold();
  if (focusChanged) focusChanged(!hidden);
  runtime_->SetFocused(!hidden);
  if (hidden) {
    groove_js_storage_put_now();
    touches_.CancelAll();
    emscripten_pause_main_loop();
  } else {
    resumed_ = true;
    emscripten_resume_main_loop();
  }
}

void WebHost::Frame() {
  // The first frame is shown once the art it draws is decoded: until then it
  // is painted again as it was and no game frame runs, and the frame after it
  // has a normal length.
  if (firstFrameRun_ && !firstFrameShown_) {
    if (Paint()) {
      resumed_ = true;
      ShowFirstFrame();
    }
    return;
  }
  double start = emscripten_get_now();
  double dt = resumed_ ? kNormalFrame : (start - lastFrameMs_) / 1000.0;
  resumed_ = false;
  lastFrameMs_ = start;

  ReadLayout();
  runtime_->SetScreen(width_, height_);
  bool back = backDown_ || groove_js_take_back() != 0;
  backDown_ = false;
  runtime_->input.SetFrame(touches_.BuildFrame(), back);
  if (beforeFrame) beforeFrame(*runtime_, dt);
  double gameStart = emscripten_get_now();
  runtime_->Frame(dt);
  gameCosts_[static_cast<size_t>(nextSample_)] =
      static_cast<float>(emscripten_get_now() - gameStart);
  if (afterFrame) afterFrame(*runtime_);
  audio_.Play(runtime_->audioList());
  packer_.Pack(runtime_->drawList());
  bool whole = Paint();

  double cost = emscripten_get_now() - start;
  costs_[static_cast<size_t>(nextSample_)] = static_cast<float>(cost);
  nextSample_ = (nextSample_ + 1) % kFrameSamples;
  samples_ = std::min(samples_ + 1, kFrameSamples);

  if (!firstFrameRun_) {
    firstFrameRun_ = true;
    if (whole) ShowFirstFrame();
  } else {
    audio_.RenderNext();  // start-up work, not the game's frame: kept out of its cost
  }
}

bool WebHost::Paint() {
  const DrawList& list = runtime_->drawList();
  return groove_js_paint(packer_.records(), packer_.count(), width_, height_, list.clear.r,
                         list.clear.g, list.clear.b) != 0;
}

void WebHost::ShowFirstFrame() {
  firstFrameShown_ = true;
  groove_js_first_frame();
}

double WebHost::FrameCostMs(double quantile, bool game) const {
  if (samples_ == 0) return 0;
  const auto& costs = game ? gameCosts_ : costs_;
  std::vector<float> sorted(costs.begin(), costs.begin() + samples_);
  std::sort(sorted.begin(), sorted.end());
  size_t i = static_cast<size_t>(quantile * (samples_ - 1) + 0.5);
  return sorted[std::min(i, sorted.size() - 1)];
}

}  // namespace groove
