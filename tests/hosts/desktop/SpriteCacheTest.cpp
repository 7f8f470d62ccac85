// The desktop's sprite textures: a sprite that keeps its size moves from a
// size bucket to a texture of exactly its size, and the bucket it leaves
// gives its memory back at once unless another sprite of that name still
// draws from it.
#if __has_include(<SDL.h>)  // only built with the desktop host
#include "hosts/desktop/SpriteCache.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Scene.h"
#include "hosts/desktop/DesktopHost.h"

namespace groove {
namespace {

class SpriteCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DesktopHost::Options o;
    o.offscreen = true;
    o.audio = false;
    host_ = std::make_unique<DesktopHost>();
    ASSERT_TRUE(host_->Open(o)) << host_->error();
    cache_ = std::make_unique<SpriteCache>(host_->renderer(), host_->runtime().assets());
  }
  void TearDown() override { cache_.reset(); }
  std::unique_ptr<DesktopHost> host_;
  std::unique_ptr<SpriteCache> cache_;
};

TEST_F(SpriteCacheTest, ASteadySpriteKeepsOnlyItsExactTexture) {
  SpriteCache::Texture t;
  for (int f = 0; f <= SpriteCache::kSteadyFrames; ++f) {
    t = cache_->Get("sky_gradient", 720, 1280);
    cache_->EndFrame();
  }
  ASSERT_NE(t.texture, nullptr);
  EXPECT_EQ(t.width, 720);
  EXPECT_EQ(t.height, 1280);
  EXPECT_EQ(cache_->TextureCount(), 1u) << "the bucket it was drawn from at first is gone";
  EXPECT_EQ(cache_->Bytes(), 720u * 1280u * 4u);
}

TEST_F(SpriteCacheTest, ASteadySpriteAtAnotherAspectThanItsFileGetsATextureOfItsSize) {
  // The rasterizer keeps the file's aspect; the texture is stretched to the
  // size drawn, so the copy stays a plain one.
  SpriteCache::Texture t;
  for (int f = 0; f <= SpriteCache::kSteadyFrames; ++f) {
    t = cache_->Get("button_primary", 300, 79);
    cache_->EndFrame();
  }
  ASSERT_NE(t.texture, nullptr);
  EXPECT_EQ(t.width, 300);
  EXPECT_EQ(t.height, 79);
}

TEST_F(SpriteCacheTest, ABucketAnotherSpriteStillDrawsFromStays) {
  // The same picture pulsing beside it: its size never settles.
  for (int f = 0; f <= SpriteCache::kSteadyFrames; ++f) {
    cache_->Get("star", 102 + static_cast<float>(f % 2), 100);  // the same bucket
    cache_->Get("star", 100, 100);
    cache_->EndFrame();
  }
  EXPECT_EQ(cache_->TextureCount(), 2u) << "the exact one and the pulsing sprite's bucket";
}

}  // namespace
}  // namespace groove
#endif
