// The asset library: sprite sizes and pivots read from the SVG files' opening
// tags, interned sprite ids, and a library per runtime whose caches follow
// its root.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/AssetLibrary.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SpriteInfo.h"
#include "engine/render/SpriteRenderer.h"
#include "support/TestWorld.h"

namespace groove {
namespace {

const std::string kFixtures = std::string(GROOVE_TEST_DIR) + "/fixtures";

class SpriteInfoTest : public ::testing::Test {
 protected:
  // The library must point at the fixtures before the first lookup, or names would be searched for
  // under the default root.
  void SetUp() override { assets.SetRoot(kFixtures); }
  AssetLibrary assets;
};

TEST_F(SpriteInfoTest, SizeAndPivotComeFromTheRootElementOnly) {
  const SpriteInfo& sized = assets.Info("sized");
  ASSERT_TRUE(sized.found);
  // 100 px make one unit, as the unsized sprite shows, so a width of 2.5 means 250 px. SVG's y
  // axis runs downwards, so a pivot 0.8 from the bottom lies 0.2 from the top.
  EXPECT_EQ(sized.size, (Vec2{2.5f, 0.5f})) << "stroke-width is not width";
  EXPECT_FLOAT_EQ(sized.pivot.x, 0.1f);
  EXPECT_FLOAT_EQ(sized.pivot.y, 0.8f) << "the pivot is kept from the bottom";

  const SpriteInfo& unsized = assets.Info("unsized");
  ASSERT_TRUE(unsized.found);
  EXPECT_EQ(unsized.size, (Vec2{1, 1})) << "100 px by default, not the child's width";
  EXPECT_EQ(unsized.pivot, (Vec2{0.5f, 0.5f}));
}

TEST_F(SpriteInfoTest, NamesOutsideTheArtFolderAreNotRead) {
  // The two names with a slash would lead to a file that exists if they were simply joined to a
  // folder, so it is the form of the name that rules them out.
  for (const char* name : {"", "../art/sized", "art/sized", "missing"})
    EXPECT_FALSE(assets.Info(name).found) << name;
}

TEST_F(SpriteInfoTest, AnIdIsTheNamesForTheLibrarysLifeAndANewRootReadsTheSizesAgain) {
  // An id belongs to the name and not to a file: "twin" gets one here although there is no such
  // sprite under this root yet.
  const uint32_t id = assets.SpriteId("twin");
  EXPECT_NE(id, 0u);
  EXPECT_EQ(assets.SpriteId("twin"), id);
  EXPECT_NE(assets.SpriteId("sized"), id);
  EXPECT_EQ(assets.SpriteId(""), 0u) << "no sprite";
  // This lookup also leaves a "not found" answer that could be cached. The next root must drop it,
  // or the sprite would still be missing there.
  EXPECT_FALSE(assets.Info(id).found) << "no twin.svg at the fixtures' root";
  assets.SetRoot(kFixtures + "/twin_a");
  EXPECT_EQ(assets.SpriteId("twin"), id);
  EXPECT_EQ(assets.Info(id).size, (Vec2{2, 1}));
  // Going from one root with a twin to another checks the other stale case, where a size already
  // found is replaced. The id stays the same through both changes.
  assets.SetRoot(kFixtures + "/twin_b");
  EXPECT_EQ(assets.Info(id).size, (Vec2{0.5f, 3})) << "the cache emptied with the root";
}

// Two runtimes side by side on different asset roots that hold files of the
// same names: each reads its own.
TEST(AssetLibraryTest, TwoRuntimesOnDifferentRootsEachGetTheirOwnAssets) {
  test::TestWorld a(kFixtures + "/twin_a/scenes/twin.json", kFixtures + "/twin_a");
  test::TestWorld b(kFixtures + "/twin_b/scenes/twin.json", kFixtures + "/twin_b");
  // Both worlds are loaded and run before anything is read. If they shared a cache, the same
  // relative names would give one world the other's size, state or clip.
  a.Frame();
  b.Frame();
  auto* ra = a.scene().Find("Twin")->GetComponent<SpriteRenderer>();
  auto* rb = b.scene().Find("Twin")->GetComponent<SpriteRenderer>();
  EXPECT_EQ(ra->DrawSize(), (Vec2{2, 1}));
  EXPECT_EQ(rb->DrawSize(), (Vec2{0.5f, 3}));
  EXPECT_EQ(a.scene().Find("Twin")->GetComponent<Animator>()->CurrentStateName(), "State_a");
  EXPECT_EQ(b.scene().Find("Twin")->GetComponent<Animator>()->CurrentStateName(), "State_b");
  EXPECT_FLOAT_EQ(AnimationClip::Load(a.runtime().assets(), "anim/twin.clip.json")->length, 1.f);
  EXPECT_FLOAT_EQ(AnimationClip::Load(b.runtime().assets(), "anim/twin.clip.json")->length, 2.f);

  // A sprite made in code, by name alone, is found in its own runtime too.
  GameObject* extra = b.Create("Extra");
  auto* made = extra->AddComponent<SpriteRenderer>();
  // Only the name is set, so the sprite has to be looked up through the object it sits on. That
  // object lives in b, hence twin_b's size.
  made->sprite.SetName("twin");
  EXPECT_EQ(made->DrawSize(), (Vec2{0.5f, 3}));
}

TEST(AssetLibraryTest, ANewRootReloadsClipsAndControllers) {
  AssetLibrary assets;
  assets.SetRoot(kFixtures + "/twin_a");
  auto first = AnimatorController::Load(assets, "anim/twin.controller.json");
  EXPECT_EQ(AnimatorController::Load(assets, "anim/twin.controller.json"), first) << "cached";
  assets.SetRoot(kFixtures + "/twin_b");
  auto second = AnimatorController::Load(assets, "anim/twin.controller.json");
  // The first controller is still held here, so its memory cannot have been reused and a different
  // pointer really means a new load.
  EXPECT_NE(second, first);
  EXPECT_EQ(second->states.at(0).name, "State_b");
  EXPECT_EQ(first->states.at(0).name, "State_a") << "a holder keeps what it loaded";
}

}  // namespace
}  // namespace groove
