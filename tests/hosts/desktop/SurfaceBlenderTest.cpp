// Drawing straight into the software renderer's surface: the blender's
// copies and fills land where the renderer's own would, clipped the same,
// with colours within rounding of its own; turned sprites look as the
// renderer turns them and are kept while the angle stays within a step.
#if __has_include(<SDL.h>)  // only built with the desktop host
#include "hosts/desktop/SurfaceBlender.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "engine/core/Scene.h"
#include "hosts/desktop/DesktopHost.h"
#include "hosts/desktop/TurnedSprites.h"

namespace groove {
namespace {

Uint32& PixelOf(SDL_Surface* s, int x, int y) {
  return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x];
}

// A backdrop of every shade, the same in both pictures.
void PaintBackdrop(SDL_Surface* s) {
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x)
      PixelOf(s, x, y) = 0xff000000u | Uint32((x * 3) & 0xff) << 16 | Uint32((y * 5) & 0xff) << 8 |
                         Uint32((x + y) & 0xff);
}

class SurfaceBlenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DesktopHost::Options o;
    o.offscreen = true;
    o.audio = false;
    host_ = std::make_unique<DesktopHost>();
    ASSERT_TRUE(host_->Open(o)) << host_->error();
    SDL_RenderFlush(host_->renderer());
    window_ = SDL_GetWindowSurface(SDL_RenderGetWindow(host_->renderer()));
    ASSERT_NE(window_, nullptr);
    reference_ =
        SDL_CreateRGBSurfaceWithFormat(0, window_->w, window_->h, 32, window_->format->format);
    ASSERT_NE(reference_, nullptr);
    referenceRenderer_ = SDL_CreateSoftwareRenderer(reference_);
    ASSERT_NE(referenceRenderer_, nullptr);
    // A sprite 70 wide: clear, opaque and see-through runs of every length,
    // with a colour that changes across it.
    sprite_ = SDL_CreateRGBSurfaceWithFormat(0, 70, 30, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < sprite_->h; ++y)
      for (int x = 0; x < sprite_->w; ++x) {
        const Uint32 a = x < 20 ? 0 : x < 40 ? 255 : Uint32((x * 37 + y * 11) & 0xff);
        PixelOf(sprite_, x, y) = a << 24 | Uint32(200 - x) << 16 | Uint32(y * 8) << 8 | 90;
      }
  }
  void TearDown() override {
    SDL_DestroyRenderer(referenceRenderer_);
    SDL_FreeSurface(reference_);
    SDL_FreeSurface(sprite_);
  }
  // The largest difference of a colour channel between the two pictures,
  // its mean, and how many pixels the drawing changed in the reference.
  void Compare(int& largest, int& changed, double* mean = nullptr) {
    largest = 0;
    changed = 0;
    long long sum = 0;
    SDL_Surface* backdrop = SDL_CreateRGBSurfaceWithFormat(0, reference_->w, reference_->h, 32,
                                                           reference_->format->format);
    PaintBackdrop(backdrop);
    for (int y = 0; y < reference_->h; ++y)
      for (int x = 0; x < reference_->w; ++x) {
        const Uint32 a = PixelOf(window_, x, y), b = PixelOf(reference_, x, y);
        for (int c = 0; c < 3; ++c)
          largest =
              std::max(largest, std::abs(int((a >> (8 * c)) & 0xff) - int((b >> (8 * c)) & 0xff)));
        changed += (b & 0xffffff) != (PixelOf(backdrop, x, y) & 0xffffff);
      }
    SDL_FreeSurface(backdrop);
    if (mean) *mean = static_cast<double>(sum) / (3.0 * reference_->w * reference_->h);
  }
  std::unique_ptr<DesktopHost> host_;
  SDL_Surface* window_ = nullptr;
  SDL_Surface* reference_ = nullptr;
  SDL_Renderer* referenceRenderer_ = nullptr;
  SDL_Surface* sprite_ = nullptr;
};

TEST_F(SurfaceBlenderTest, CopiesAndFillsMatchTheRenderersOwnInsideTheClip) {
  struct Case {
    const char* what;
    int x, y;       // relative to the clip
    Uint8 tint[4];  // r, g, b, a
    SDL_Rect fill;  // relative to the clip
    Uint8 colour[4];
  };
  const Case cases[] = {
      {"plain, inside", 30, 40, {255, 255, 255, 255}, {5, 5, 50, 20}, {20, 40, 200, 128}},
      {"tinted, past the left and top",
       -25,
       -10,
       {255, 230, 50, 255},
       {-8, -8, 30, 30},
       {0, 0, 0, 190}},
      {"faded, past the right and bottom",
       270,
       185,
       {255, 255, 255, 100},
       {280, 180, 60, 60},
       {255, 255, 255, 64}},
      {"tinted and faded", 100, 100, {40, 140, 250, 170}, {90, 90, 100, 8}, {250, 10, 10, 250}},
  };
  const SDL_Rect clip{10, 20, 300, 200};
  SDL_Renderer* renderer = host_->renderer();
  SurfaceBlender blender(renderer);
  SDL_Texture* ours = SurfaceBlender::Upload(renderer, sprite_);
  SDL_Texture* theirs = SDL_CreateTextureFromSurface(referenceRenderer_, sprite_);
  ASSERT_NE(ours, nullptr);
  ASSERT_NE(theirs, nullptr);
  SDL_SetTextureBlendMode(theirs, SDL_BLENDMODE_BLEND);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PaintBackdrop(window_);
    PaintBackdrop(reference_);
    ASSERT_TRUE(blender.Begin(clip));
    EXPECT_TRUE(blender.Copy(ours, c.x, c.y, c.tint, false));
    EXPECT_TRUE(blender.Fill(c.fill, c.colour));

    SDL_RenderSetViewport(referenceRenderer_, &clip);
    const SDL_Rect inside{0, 0, clip.w, clip.h};
    SDL_RenderSetClipRect(referenceRenderer_, &inside);
    SDL_SetTextureColorMod(theirs, c.tint[0], c.tint[1], c.tint[2]);
    SDL_SetTextureAlphaMod(theirs, c.tint[3]);
    const SDL_Rect at{c.x, c.y, sprite_->w, sprite_->h};
    SDL_RenderCopy(referenceRenderer_, theirs, nullptr, &at);
    SDL_SetRenderDrawBlendMode(referenceRenderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(referenceRenderer_, c.colour[0], c.colour[1], c.colour[2], c.colour[3]);
    SDL_RenderFillRect(referenceRenderer_, &c.fill);
    SDL_RenderFlush(referenceRenderer_);

    int largest = 0, changed = 0;
    Compare(largest, changed);
    EXPECT_GT(changed, 300) << "the case draws something";
    EXPECT_LE(largest, 3) << "only rounding tells the two apart";
  }
  SurfaceBlender::Destroy(ours);
  SDL_DestroyTexture(theirs);
}

TEST_F(SurfaceBlenderTest, DeclinesWhatItCannotDrawWhereItIs) {
  SurfaceBlender blender(host_->renderer());
  const Uint8 white[4] = {255, 255, 255, 255};
  SDL_Texture* fixed = SDL_CreateTextureFromSurface(host_->renderer(), sprite_);
  ASSERT_TRUE(blender.Begin({0, 0, 100, 100}));
  EXPECT_FALSE(blender.Copy(fixed, 0, 0, white, false)) << "a static texture";
  SDL_DestroyTexture(fixed);
  // A renderer of a plain surface has no window to draw on.
  SurfaceBlender offWindow(referenceRenderer_);
  EXPECT_FALSE(offWindow.Begin({0, 0, 100, 100}));
  EXPECT_FALSE(offWindow.Fill({0, 0, 10, 10}, white));
}

TEST_F(SurfaceBlenderTest, ATurnedSpriteLooksAsTheRendererTurnsItAndIsKeptWithinAStep) {
  SDL_Renderer* renderer = host_->renderer();
  SurfaceBlender blender(renderer);
  TurnedSprites turned(renderer);
  SDL_Texture* ours = SurfaceBlender::Upload(renderer, sprite_);
  SDL_Texture* theirs = SDL_CreateTextureFromSurface(referenceRenderer_, sprite_);
  SDL_SetTextureBlendMode(theirs, SDL_BLENDMODE_BLEND);
  const Uint8 white[4] = {255, 255, 255, 255};
  struct Case {
    const char* what;
    double degrees;
    int flip;
    SDL_FRect dst;
    SDL_FPoint centre;
  };
  const Case cases[] = {
      {"a little, about the middle", 7.5, SDL_FLIP_NONE, {100, 80, 70, 30}, {35, 15}},
      {"a quarter, flipped, about a corner", 90, SDL_FLIP_HORIZONTAL, {150, 100, 70, 30}, {0, 0}},
      {"stretched and turned back", -33, SDL_FLIP_VERTICAL, {60, 120, 105, 45}, {20, 40}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PaintBackdrop(window_);
    PaintBackdrop(reference_);
    ASSERT_TRUE(blender.Begin({0, 0, window_->w, window_->h}));
    const TurnedSprites::Turned t = turned.Get(ours, c.dst, c.centre, c.degrees, c.flip);
    ASSERT_NE(t.texture, nullptr);
    EXPECT_TRUE(blender.Copy(t.texture, t.x, t.y, white, false));
    SDL_RenderSetViewport(referenceRenderer_, nullptr);
    SDL_RenderSetClipRect(referenceRenderer_, nullptr);
    SDL_SetTextureColorMod(theirs, 255, 255, 255);
    SDL_SetTextureAlphaMod(theirs, 255);
    SDL_RenderCopyExF(referenceRenderer_, theirs, nullptr, &c.dst, c.degrees, &c.centre,
                      static_cast<SDL_RendererFlip>(c.flip));
    SDL_RenderFlush(referenceRenderer_);
    int largest = 0, changed = 0;
    double mean = 0;
    Compare(largest, changed, &mean);
    EXPECT_GT(changed, 1000);
    // Edges resampled at a slightly other place differ; the picture does not.
    EXPECT_LT(mean, 1.0);
  }

  // Within a step the kept picture is drawn again; a step further, another.
  const SDL_FRect dst{100, 80, 70, 30};
  const SDL_FPoint centre{35, 15};
  const TurnedSprites::Turned first = turned.Get(ours, dst, centre, 12.0, SDL_FLIP_NONE);
  const TurnedSprites::Turned again = turned.Get(ours, dst, centre, 12.01, SDL_FLIP_NONE);
  const TurnedSprites::Turned further = turned.Get(ours, dst, centre, 13.0, SDL_FLIP_NONE);
  EXPECT_EQ(again.texture, first.texture);
  EXPECT_NE(further.texture, first.texture);

  // A sprite turning a little every frame keeps its slot's texture through
  // a whole turn, though its bounds grow and shrink: no texture is made
  // anew (on the heap) in a steady frame.
  turned.EndFrame();
  const SDL_Texture* kept = turned.Get(ours, dst, {0, 0}, 0.0, SDL_FLIP_NONE).texture;
  ASSERT_NE(kept, nullptr);
  for (double degrees = 2; degrees <= 360; degrees += 2) {
    turned.EndFrame();
    EXPECT_EQ(turned.Get(ours, dst, {0, 0}, degrees, SDL_FLIP_NONE).texture, kept) << degrees;
  }
  turned.Forget(ours);
  SurfaceBlender::Destroy(ours);
  SDL_DestroyTexture(theirs);
}

}  // namespace
}  // namespace groove
#endif
