// Sprite sizes and pivots read from the SVG files' opening tags.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/AssetLibrary.h"
#include "engine/core/SpriteInfo.h"

namespace groove {
namespace {

class SpriteInfoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = AssetLibrary::Root();
    AssetLibrary::SetRoot(std::string(GROOVE_TEST_DIR) + "/fixtures");
  }
  void TearDown() override { AssetLibrary::SetRoot(saved_); }
  std::string saved_;
};

TEST_F(SpriteInfoTest, SizeAndPivotComeFromTheRootElementOnly) {
  const SpriteInfo& sized = AssetLibrary::Info("sized");
  ASSERT_TRUE(sized.found);
  EXPECT_EQ(sized.size, (Vec2{2.5f, 0.5f})) << "stroke-width is not width";
  EXPECT_FLOAT_EQ(sized.pivot.x, 0.1f);
  EXPECT_FLOAT_EQ(sized.pivot.y, 0.8f) << "the pivot is kept from the bottom";

  const SpriteInfo& unsized = AssetLibrary::Info("unsized");
  ASSERT_TRUE(unsized.found);
  EXPECT_EQ(unsized.size, (Vec2{1, 1})) << "100 px by default, not the child's width";
  EXPECT_EQ(unsized.pivot, (Vec2{0.5f, 0.5f}));
}

TEST_F(SpriteInfoTest, NamesOutsideTheArtFolderAreNotRead) {
  for (const char* name : {"", "../art/sized", "art/sized", "missing"})
    EXPECT_FALSE(AssetLibrary::Info(name).found) << name;
}

}  // namespace
}  // namespace groove
