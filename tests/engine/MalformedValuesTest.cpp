// Scene data the runtime cannot represent is a load error that names the
// file, the object, the component and the field: numbers out of range, bad
// colours, the wrong JSON type for each kind of field, ids that are not
// strings, references to nothing and required references left unset.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/LoadError.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Vec2.h"
#include "engine/render/Sprite.h"

namespace groove {
namespace {

// One field of each kind, and a reference the component cannot work without.
class MalformedProbe : public Component {
 public:
  // Each Field call ties a JSON key to a member, and the member's type decides which value kinds
  // the loader accepts. Required() takes no name: it applies to the field named just before it, so
  // its place right after "target" matters. Moved below "peer", it would make that reference the
  // mandatory one.
  static void Describe(Schema<MalformedProbe>& s) {
    s.Field("count", &MalformedProbe::count)
        .Field("serial", &MalformedProbe::serial)
        .Field("speed", &MalformedProbe::speed)
        .Field("flag", &MalformedProbe::flag)
        .Field("label", &MalformedProbe::label)
        .Field("offset", &MalformedProbe::offset)
        .Field("tint", &MalformedProbe::tint)
        .Field("sprite", &MalformedProbe::sprite)
        .Field("target", &MalformedProbe::target)
        .Required()
        .Field("peer", &MalformedProbe::peer);
  }
  int count = 0;
  unsigned serial = 0;
  float speed = 0;
  bool flag = false;
  std::string label;
  Vec2 offset;
  Color tint;
  Sprite sprite;
  // Null after loading is an error for this one, whether the file says null or leaves the key out.
  Ref<GameObject> target;
  // The optional counterpart of target: null is accepted, but an id that matches no object is
  // still an error.
  Ref<GameObject> peer;
};
GROOVE_COMPONENT(MalformedProbe)

// The scene: "Thing" with the probe (its fields from `probe`, the required
// target already set unless `probe` says otherwise) and a "Goal" to aim at.
std::string Load(const std::string& probe, const std::string& thingExtra = "") {
  // Parsing and building stay outside the try block, so a typo in a test's own JSON surfaces as an
  // exception and is not taken for a loader message.
  Json fields = Json::parse(probe);
  Json component = {{"type", "MalformedProbe"}, {"target", {{"ref", "Goal"}}}};
  // Assignment replaces existing keys, so a probe of {"target": null} overrides the default
  // reference set above. That is how the missing required reference is produced.
  for (auto& [k, v] : fields.items()) component[k] = v;
  Json thing = {{"name", "Thing"}, {"components", Json::array({component})}};
  if (!thingExtra.empty()) {
    const Json extra = Json::parse(thingExtra);
    // These keys land on the object, not on the component. An extra of {"name": 3} replaces
    // "Thing", which is why the message for that case cannot name the object.
    for (auto& [k, v] : extra.items()) thing[k] = v;
  }
  // Goal has a name but no id, and {"ref": "Goal"} is still expected to find it.
  Json doc = {{"objects", Json::array({thing, {{"name", "Goal"}}})}};
  Runtime runtime;
  try {
    // The document is already in memory; "bad.json" is the label that the error messages must
    // start with.
    SceneLoader::LoadFromJson(runtime, doc, "bad.json");
  } catch (const LoadError& e) {
    // Only LoadError becomes text to compare. An exception of another type leaves the function and
    // fails the test.
    return e.what();
  }
  return "loaded";
}

TEST(MalformedValuesTest, EachIsALoadErrorNamingFileObjectComponentAndField) {
  // Shared by the field errors only. The last three cases fail on the object itself, so they spell
  // out messages without a component or field part.
  const std::string at = "bad.json: object \"Thing\": component MalformedProbe: field ";
  struct Case {
    const char* what;
    std::string probe, extra, message;
  };
  // The limits are chosen so that a careless conversion would go unnoticed: 4294967297 is 2^32 + 1
  // and would wrap to 1 in 32 bits, and 1e39 exceeds the largest float, about 3.4e38, and would
  // become infinity.
  const std::vector<Case> cases = {
      {"int overflow", R"({"count": 4294967297})", "",
       at + "\"count\": 4294967297 is out of range (-2147483648 to 2147483647)"},
      {"int underflow", R"({"count": -2147483649})", "",
       at + "\"count\": -2147483649 is out of range (-2147483648 to 2147483647)"},
      {"negative unsigned", R"({"serial": -1})", "",
       at + "\"serial\": -1 is out of range (0 to 4294967295)"},
      {"float overflow to infinity", R"({"speed": 1e39})", "",
       at + "\"speed\": 1e+39 is too large for a float"},
      {"vector overflow", R"({"offset": [0, -1e39]})", "",
       at + "\"offset\": -1e+39 is too large for a float"},
      {"colour overflow", R"({"tint": [1, 1, 1e300]})", "",
       at + "\"tint\": 1e+300 is too large for a float"},
      {"bad colour", R"({"tint": "#1z2z3z"})", "",
       at + "\"tint\": expected a colour \"#rrggbb[aa]\" or [r, g, b, a], found \"#1z2z3z\""},
      {"int given a string", R"({"count": "3"})", "",
       at + "\"count\": expected int, found a string"},
      {"int given a fraction", R"({"count": 1.5})", "",
       at + "\"count\": expected int, found a number"},
      {"float given a bool", R"({"speed": true})", "",
       at + "\"speed\": expected float, found a boolean"},
      {"bool given an int", R"({"flag": 1})", "", at + "\"flag\": expected bool, found an integer"},
      {"string given a list", R"({"label": ["a"]})", "",
       at + "\"label\": expected string, found a list"},
      {"vector given a number", R"({"offset": 2})", "",
       at + "\"offset\": expected vec2, found an integer"},
      {"sprite given a number", R"({"sprite": 4})", "",
       at + "\"sprite\": expected sprite, found an integer"},
      {"reference given a string", R"({"peer": "Goal"})", "",
       at + "\"peer\": expected a reference {\"ref\": ID} or {\"prefab\": PATH}, found a string"},
      {"unknown id", R"({"peer": {"ref": "nobody"}})", "",
       at + "\"peer\": reference to nothing: no object with id \"nobody\""},
      {"missing required reference", R"({"target": null})", "",
       at + "\"target\": a required reference is not set"},
      {"non-string id", "{}", R"({"id": 7})",
       "bad.json: object \"Thing\": \"id\" must be a string, found an integer"},
      {"non-string tag", "{}", R"({"tag": false})",
       "bad.json: object \"Thing\": \"tag\" must be a string, found a boolean"},
      {"non-string name", "{}", R"({"name": 3})",
       "bad.json: an object's \"name\" must be a string, found an integer"},
  };
  // EXPECT lets the remaining rows run after a mismatch, and the label tells which row failed.
  for (const Case& c : cases) EXPECT_EQ(Load(c.probe, c.extra), c.message) << c.what;
}

TEST(MalformedValuesTest, ValuesAtTheEdgesLoad) {
  // The integers are the exact maxima, and 3.4e38 lies just below the float limit. -1e-45 is
  // smaller in size than the smallest float above zero, about 1.4e-45, so a tiny value must not
  // count as out of range. The colour mixes upper and lower case and includes alpha.
  EXPECT_EQ(Load(R"({"count": 2147483647, "serial": 4294967295, "speed": 3.4e38,
                     "tint": "#A0b1C2ff", "offset": [-1e-45, 0]})"),
            "loaded");
  EXPECT_EQ(Load(R"({"count": -2147483648, "peer": null})"), "loaded")
      << "an optional reference may stay null";
}

TEST(MalformedValuesTest, ARequiredReferenceLeftOutOfTheFileIsAnError) {
  // Built by hand because Load() puts in a target whenever the probe does not name one.
  Json doc = {
      {"objects", Json::array({{{"name", "Thing"},
                                {"components", Json::array({{{"type", "MalformedProbe"}}})}}})}};
  Runtime runtime;
  try {
    SceneLoader::LoadFromJson(runtime, doc, "bad.json");
    // Without this line a load that wrongly succeeds would skip the catch block and the test would
    // pass.
    ADD_FAILURE() << "loaded without its target";
  } catch (const LoadError& e) {
    // The same text as for an explicit null, so an absent key and a null are reported alike.
    EXPECT_STREQ(e.what(),
                 "bad.json: object \"Thing\": component MalformedProbe: field \"target\": a "
                 "required reference is not set");
  }
}

}  // namespace
}  // namespace groove
