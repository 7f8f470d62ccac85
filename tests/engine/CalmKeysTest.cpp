// Reduced motion: a clip curve's calm keys play in its place, and only
// number curves may have them.
#include <gtest/gtest.h>

#include "engine/anim/AnimationClip.h"
#include "engine/core/LoadError.h"
#include "support/TestWorld.h"

namespace groove {
namespace {

TEST(CalmKeysTest, PlayInPlaceOfTheKeysWhenAsked) {
  test::TestWorld world;
  const Json doc = Json::parse(R"({"length": 1, "curves": [
      {"property": "rotation", "keys": [[0, 0], [1, 60]], "calm": [[0, 0]]},
      {"property": "scale.x", "keys": [[0, 0.5], [1, 1]]}]})");
  auto clip = AnimationClip::FromJson(doc, "spin.clip.json", world.runtime().assets());
  EXPECT_FLOAT_EQ(clip->curves[0].Evaluate(0.5f), 30);
  EXPECT_FLOAT_EQ(clip->curves[0].Evaluate(0.5f, true), 0);
  EXPECT_FLOAT_EQ(clip->curves[1].Evaluate(0.5f, true), 0.75f) << "no calm keys: the keys";

  for (
      const char* bad : {
          R"({"length": 1, "curves": [{"property": "active", "keys": [[0, true]], "calm": [[0, false]]}]})",
          R"({"length": 1, "curves": [{"property": "rotation", "keys": [[0, 0]], "calm": []}]})",
          R"({"length": 1, "curves": [{"property": "rotation", "keys": [[0, 0]], "calm": [[2, 0]]}]})",
      }) {
    try {
      AnimationClip::FromJson(Json::parse(bad), "bad.clip.json", world.runtime().assets());
      ADD_FAILURE() << "loaded " << bad;
    } catch (const LoadError& e) {
      EXPECT_NE(std::string(e.what()).find("bad.clip.json"), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("calm"), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace groove
