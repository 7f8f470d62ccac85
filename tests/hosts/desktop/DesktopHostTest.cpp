// The desktop host offscreen: SDL events to touches and the back key, and
// draw list items landing where the game put them (y up, counter-clockwise).
#if __has_include(<SDL.h>)  // only built with the desktop host
#include "hosts/desktop/DesktopHost.h"
#include "hosts/desktop/SpriteCache.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"

namespace groove {
namespace {

class DesktopHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DesktopHost::Options o;
    o.offscreen = true;
    o.audio = false;
    o.windowWidth = 800;  // square, wider than any portrait shape: game 600 x 800 at x = 100
    o.windowHeight = 800;
    host_ = std::make_unique<DesktopHost>();
    ASSERT_TRUE(host_->Open(o)) << host_->error();
    host_->runtime().SetScene(std::make_unique<Scene>(host_->runtime(), "empty"));
  }
  static void Push(SDL_Event e) { SDL_PushEvent(&e); }
  static SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.which = which;
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.which = which;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = y;
    }
    return e;
  }
  static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
  }
  const Input& Frame() {
    EXPECT_TRUE(host_->PumpEvents());
    host_->Step(1.0 / 60);
    return host_->runtime().input;
  }
  Uint32 PixelAt(int x, int y) {
    Uint32 p = 0;
    SDL_Rect r{x, y, 1, 1};
    SDL_RenderReadPixels(host_->renderer(), &r, SDL_PIXELFORMAT_ARGB8888, &p, 4);
    return p & 0xffffffu;
  }
  std::unique_ptr<DesktopHost> host_;
};

TEST_F(DesktopHostTest, ClickShorterThanAFrameStillBeginsThenEndsAtTheGameBottomLeft) {
  EXPECT_EQ(host_->box().x, 100);
  EXPECT_EQ(host_->box().width, 600);
  Push(Mouse(SDL_MOUSEBUTTONDOWN, 100, 800));
  Push(Mouse(SDL_MOUSEBUTTONUP, 100, 800));
  const Input& in = Frame();
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
  EXPECT_FLOAT_EQ(in.GetTouch(0).position.x, 0);
  EXPECT_FLOAT_EQ(in.GetTouch(0).position.y, 0);
  ASSERT_EQ(Frame().touchCount(), 1);
  EXPECT_EQ(host_->runtime().input.GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Frame().touchCount(), 0);
}

TEST_F(DesktopHostTest, MouseDragsWithYUpAndIgnoresMouseEventsMadeFromTouches) {
  Push(Mouse(SDL_MOUSEBUTTONDOWN, 300, 400));
  Frame();
  Push(Mouse(SDL_MOUSEMOTION, 310, 390));
  Push(Mouse(SDL_MOUSEMOTION, 0, 0, SDL_TOUCH_MOUSEID));  // SDL's copy of a touch
  const Input& in = Frame();
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_FLOAT_EQ(in.GetTouch(0).position.x, 210);
  EXPECT_FLOAT_EQ(in.GetTouch(0).position.y, 410);
  EXPECT_FLOAT_EQ(in.GetTouch(0).deltaPosition.y, 10);
  Push(Mouse(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_TOUCH_MOUSEID));
  EXPECT_EQ(Frame().GetTouch(0).phase, TouchPhase::Stationary);
}

TEST_F(DesktopHostTest, FingersGetTheirOwnIdsAndMapFromNormalizedWindowCoordinates) {
  Push(Finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f));
  const Input& in = Frame();
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
  EXPECT_FLOAT_EQ(in.GetTouch(0).position.x, 300);  // 0.5 of 800, less the bar
  EXPECT_FLOAT_EQ(in.GetTouch(0).position.y, 600);
  Push(Finger(SDL_FINGERMOTION, 77, 0.6f, 0.25f));
  Push(Finger(SDL_FINGERDOWN, 88, 0.25f, 0.75f));
  Frame();
  ASSERT_EQ(in.touchCount(), 2);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(in.GetTouch(1).phase, TouchPhase::Began);
  EXPECT_NE(in.GetTouch(0).fingerId, in.GetTouch(1).fingerId);
  Push(Finger(SDL_FINGERUP, 77, 0.6f, 0.25f));
  Push(Finger(SDL_FINGERUP, 88, 0.25f, 0.75f));
  Frame();
  ASSERT_EQ(in.touchCount(), 2);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(in.GetTouch(1).phase, TouchPhase::Ended);
  EXPECT_EQ(Frame().touchCount(), 0);
}

// A simulated notch reaches the game as its safe area, less what the bars
// already keep clear, in the game's pixels.
TEST_F(DesktopHostTest, SafeAreaIsTheWindowsInsetsInsideTheGame) {
  DesktopHost::Options o;
  o.offscreen = true;
  o.audio = false;
  o.windowWidth = 450;
  o.windowHeight = 1200;  // taller than 9:22: the game is 450 x 1100 with bars of 50
  o.safeArea = {0, 0, 90, 30};
  DesktopHost host;
  ASSERT_TRUE(host.Open(o)) << host.error();
  host.PrepareScreen();
  const ScreenInsets& in = host.runtime().input.safeArea();
  EXPECT_FLOAT_EQ(in.top, 40);    // 90 less the 50 of the bar above
  EXPECT_FLOAT_EQ(in.bottom, 0);  // the bar below covers the 30
  EXPECT_FLOAT_EQ(in.left, 0);
  EXPECT_FLOAT_EQ(in.right, 0);
}

TEST_F(DesktopHostTest, BackKeysGoDownForOneFrameAndCloseQuits) {
  for (SDL_Keycode key : {SDLK_ESCAPE, SDLK_BACKSPACE, SDLK_AC_BACK}) {
    SDL_Event k{};
    k.type = SDL_KEYDOWN;
    k.key.keysym.sym = key;
    Push(k);
    EXPECT_TRUE(Frame().backKeyDown()) << key;
    EXPECT_FALSE(Frame().backKeyDown()) << key;
    k.key.repeat = 1;  // held: not a new press
    Push(k);
    EXPECT_FALSE(Frame().backKeyDown()) << key;
  }
  SDL_Event q{};
  q.type = SDL_QUIT;
  Push(q);
  EXPECT_FALSE(host_->PumpEvents());
}

TEST_F(DesktopHostTest, ItemsLandWherePlacedYUpAndTurnCounterClockwise) {
  DrawList list;
  list.clear = {0, 0, 1, 1};
  DrawItem red;
  red.kind = DrawItem::Kind::Rect;
  red.position = {0, 0};
  red.size = {50, 50};
  red.color = {1, 0, 0, 1};
  list.items.push_back(red);
  // A bar from the centre to the right, turned 90 degrees: it points up.
  DrawItem bar = red;
  bar.position = {225, 395};
  bar.size = {200, 10};
  bar.pivot = {0, 0.5f};
  bar.rotation = 90;
  bar.color = {0, 1, 0, 1};
  list.items.push_back(bar);
  host_->painter().Paint(list, host_->box());
  EXPECT_EQ(PixelAt(10, 400), 0x0000ccu);         // left bar: the sky a shade deeper, not black
  EXPECT_EQ(PixelAt(100 + 10, 790), 0xff0000u);   // game's bottom-left is the window's bottom
  EXPECT_EQ(PixelAt(100 + 10, 700), 0x0000ffu);   // clear colour above it
  EXPECT_EQ(PixelAt(100 + 225, 300), 0x00ff00u);  // above the centre (window y is down)
  EXPECT_EQ(PixelAt(100 + 225, 500), 0x0000ffu);  // not below it
  EXPECT_EQ(PixelAt(100 + 350, 400), 0x0000ffu);  // nor where it lay before turning
}

TEST_F(DesktopHostTest, BetweenBackdropTilesTheClearColourShowsNeverTheLastPicture) {
  // An opaque backdrop over the whole game spares the clear fill under it;
  // where its tiles leave a gap, the clear colour is there, not what the
  // last picture left.
  static const std::string sky = "sky_gradient";
  auto tile = [](float y, float h) {
    DrawItem t;
    t.sprite = &sky;
    t.position = {-10, y};
    t.size = {620, h};
    return t;
  };
  DrawList green;  // the last picture: green all over
  green.clear = {0, 0, 1, 1};
  DrawItem all;
  all.kind = DrawItem::Kind::Rect;
  all.size = {600, 800};
  all.color = {0, 1, 0, 1};
  green.items.push_back(all);
  DrawList gap;
  gap.clear = {0, 0, 1, 1};
  gap.items.push_back(tile(410, 410));  // game y 410 to 820
  gap.items.push_back(tile(-20, 400));  // and -20 to 380: 380 to 410 is left clear
  host_->painter().Paint(green, host_->box());
  host_->painter().Paint(gap, host_->box());
  EXPECT_EQ(PixelAt(100 + 300, 800 - 395), 0x0000ffu) << "the gap shows the clear colour";
  EXPECT_NE(PixelAt(100 + 300, 800 - 600), 0x0000ffu) << "a tile hides it";
  EXPECT_NE(PixelAt(100 + 300, 800 - 600), 0x00ff00u);
}

TEST_F(DesktopHostTest, AStillScreenIsPaintedOnceAndAChangeOrAnExposeIsPaintedAgain) {
  GameObject* cam = host_->runtime().scene()->CreateObject("Main Camera");
  cam->tag = "MainCamera";
  auto* camera = cam->AddComponent<Camera>();
  camera->backgroundColor = {1, 0, 0, 1};
  auto frame = [&] {
    host_->Step(1.0 / 60);
    host_->Present();
  };
  frame();
  const uint64_t first = host_->paintedFrames();
  for (int i = 0; i < 60; ++i) frame();  // a still second
  EXPECT_EQ(host_->paintedFrames(), first);
  EXPECT_EQ(PixelAt(400, 400), 0xff0000u);  // what was painted is still shown

  camera->backgroundColor = {0, 1, 0, 1};
  frame();
  EXPECT_EQ(host_->paintedFrames(), first + 1);
  EXPECT_EQ(PixelAt(400, 400), 0x00ff00u);

  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_EXPOSED;
  Push(e);
  EXPECT_TRUE(host_->PumpEvents());
  frame();
  EXPECT_EQ(host_->paintedFrames(), first + 2);

  // A screenshot after still frames shows the picture on screen.
  for (int i = 0; i < 3; ++i) frame();
  const std::string shot = ::testing::TempDir() + "still.png";
  ASSERT_TRUE(host_->SaveScreenshot(shot)) << host_->error();
  SDL_Surface* png = IMG_Load(shot.c_str());
  ASSERT_NE(png, nullptr);
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_ARGB8888, 0);
  ASSERT_NE(argb, nullptr);
  const auto* row = static_cast<const Uint8*>(argb->pixels) + 400 * argb->pitch;
  EXPECT_EQ(reinterpret_cast<const Uint32*>(row)[400] & 0xffffffu, 0x00ff00u);
  SDL_FreeSurface(argb);
  SDL_FreeSurface(png);
}

TEST_F(DesktopHostTest, ThePictureKeptAfterAPaintIsTheListPaintedWhicheverItemsChanged) {
  // A Paint right after a Shows that said no keeps the items that matched:
  // what is kept must still be the whole list, after any change.
  DrawListPainter& painter = host_->painter();
  const Letterbox box = host_->box();
  std::array<std::string, 40> names;
  for (size_t i = 0; i < names.size(); ++i) names[i] = "label " + std::to_string(i);
  DrawList list;
  list.screenWidth = box.width;
  list.screenHeight = box.height;
  auto add = [&] {
    DrawItem t;
    t.kind = DrawItem::Kind::Text;
    t.text = &names[list.items.size()];
    t.position = {10.f * static_cast<float>(list.items.size()), 100};
    t.size = {120, 30};
    t.fontSize = 14;
    list.items.push_back(t);
  };
  for (int i = 0; i < 3; ++i) add();
  painter.Paint(list, box);
  ASSERT_TRUE(painter.Shows(list, box));
  auto repaint = [&](const char* what) {
    SCOPED_TRACE(what);
    EXPECT_FALSE(painter.Shows(list, box));
    painter.Paint(list, box);
    EXPECT_TRUE(painter.Shows(list, box));
  };
  names[2] = "the last changed";
  repaint("the last item changed");
  names[0] = "the first changed";
  repaint("an item before the last change");
  while (list.items.size() < names.size()) add();
  repaint("grown past the names held");
  list.items.resize(2);
  repaint("shrunk");
  list.items[1].color = {1, 0, 0, 1};
  repaint("a look changed");

  // A list that matched, then changed and was painted without a Shows (an
  // expose) is kept whole.
  ASSERT_TRUE(painter.Shows(list, box));
  names[1] = "changed unasked";
  painter.Paint(list, box);
  EXPECT_TRUE(painter.Shows(list, box));
}

}  // namespace
}  // namespace groove
#endif
