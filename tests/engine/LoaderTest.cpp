// Scene and prefab files: a good file builds the world it describes, with
// references, ids, prefab instances and overrides; every kind of bad data is
// a LoadError naming the file, the object and the field, before anything ran.
#include <gtest/gtest.h>

#include <string>

#include "engine/SceneProbe.h"
#include "engine/core/AssetLibrary.h"
#include "engine/core/LoadError.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Schema.h"
#include "support/TestWorld.h"

namespace groove::test {
// Placed in groove::test, the namespace SceneProbe belongs to, and needed because the scenes below
// name the component by its type text "SceneProbe".
GROOVE_COMPONENT(SceneProbe)
}  // namespace groove::test

namespace groove {
namespace {

using test::SceneProbe;
using test::SceneProbeCalls;

// GROOVE_TEST_DIR is a macro that must expand to a string, so the fixtures are found whatever
// directory the tests are started from.
const std::string kFixtures = std::string(GROOVE_TEST_DIR) + "/fixtures/loader";

// Prefab paths in the fixtures are relative to the asset root.
class LoaderTest : public ::testing::Test {
 protected:
  // The call list is shared between tests, and several checks below need it to hold just what
  // their own load caused.
  void SetUp() override { SceneProbeCalls().clear(); }
};

TEST_F(LoaderTest, AGoodSceneBuildsWhatItSays) {
  // The first argument is the scene file and the second the asset root, against which the prefab
  // paths inside that file are resolved.
  test::TestWorld world(kFixtures + "/good.json", kFixtures);
  Scene& s = world.scene();
  EXPECT_EQ(s.name(), "Good");
  GameObject* gm = s.Find("GameManager");
  ASSERT_NE(gm, nullptr);
  EXPECT_EQ(gm->tag, "Player");
  EXPECT_EQ(gm->localPosition, (Vec3{1, 2, 0}));
  EXPECT_FLOAT_EQ(gm->localEulerAngles.z, 90);
  EXPECT_EQ(gm->localScale, (Vec3{2, 3, 1}));
  auto* p = gm->GetComponent<SceneProbe>();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->count, 3);
  EXPECT_FLOAT_EQ(p->speed, 1.5f);
  EXPECT_TRUE(p->flag);
  EXPECT_EQ(p->labels, (std::vector<std::string>{"a", "b"}));

  // The scene file switches this object off, so it is looked up with the call that also covers
  // inactive objects.
  GameObject* spawner = s.FindIncludingInactive("Spawner");
  ASSERT_NE(spawner, nullptr);
  EXPECT_FALSE(spawner->activeSelf());
  EXPECT_EQ(p->target.get(), spawner->FindChild("Muzzle")) << "an \"id/Child\" reference";

  // Two objects named "Twin" with ids: the id picks one.
  ASSERT_NE(p->peer.get(), nullptr);
  EXPECT_EQ(p->peer->label, "boss");
  EXPECT_FALSE(p->peer->enabled()) << "\"enabled\": false is read";

  // A template by prefab path: inert, found by nobody, its inside refers to itself.
  ASSERT_NE(p->enemyPrefab.get(), nullptr);
  // The reference gives the template itself and not a placed object, so using it in the game takes
  // an Instantiate, as the loop at the end of this test does.
  EXPECT_TRUE(p->enemyPrefab->IsTemplate());
  auto* tp = p->enemyPrefab->GetComponent<SceneProbe>();
  EXPECT_EQ(tp->target.get(), p->enemyPrefab->FindChild("Warning"));

  // A placed prefab instance with an override; references into it resolve.
  GameObject* placed = s.Find("PlacedEnemy");
  ASSERT_NE(placed, nullptr);
  EXPECT_FALSE(placed->IsTemplate());
  EXPECT_EQ(placed->tag, "Enemy");
  EXPECT_EQ(placed->localPosition, (Vec3{0, -7.2f, 0}));
  auto* pp = placed->GetComponent<SceneProbe>();
  EXPECT_EQ(pp->label, "placed") << "the override replaced the prefab's value";
  // One component means the override was merged into the prefab's SceneProbe. Adding a second one
  // would leave the prefab's values in place beside it.
  EXPECT_EQ(placed->components().size(), 1u) << "an override changes the prefab's component";
  EXPECT_EQ(pp->target.get(), placed->FindChild("Warning")) << "points into the instance";
  EXPECT_EQ(placed->FindChild("Warning")->GetComponent<SceneProbe>()->peer.get(), pp);
  GameObject* pointer = s.Find("Pointer");
  // Here the reference comes from a different object in the scene, so the prefab instance's
  // children must exist before references are resolved.
  EXPECT_EQ(pointer->GetComponent<SceneProbe>()->target.get(), placed->FindChild("Warning"));

  // Wake-up happened once the whole scene was in place; templates slept, and
  // so did the copies the template keeps ready, which nobody finds.
  const auto& calls = SceneProbeCalls();
  // calls is a reference to the live list, not a snapshot, so the counts in the loop further down
  // include the wake-ups made there.
  EXPECT_NE(std::find(calls.begin(), calls.end(), "gm.Awake"), calls.end());
  EXPECT_NE(std::find(calls.begin(), calls.end(), "placed.Awake"), calls.end());
  EXPECT_EQ(std::find(calls.begin(), calls.end(), "enemy.Awake"), calls.end());
  // The count leaves out the template and its ready copies. It is the baseline for the sum at the
  // end of this test.
  EXPECT_EQ(s.ObjectCount(), 10u);
  EXPECT_EQ(s.FindObjectsOfType<SceneProbe>().size(), 5u);

  // Instantiating the template gives a live copy that refers into itself
  // (the first two are made in the copies kept ready).
  for (int i = 1; i <= 3; ++i) {
    GameObject* copy = s.Instantiate(*p->enemyPrefab, Vec3{2, -7.2f, 0});
    EXPECT_FALSE(copy->IsTemplate());
    EXPECT_EQ(copy->GetComponent<SceneProbe>()->target.get(), copy->FindChild("Warning"));
    EXPECT_EQ(copy->FindChild("Warning")->GetComponent<SceneProbe>()->peer.get(),
              copy->GetComponent<SceneProbe>());
    // The count rises by one per turn, so a ready copy wakes when it is handed out and not before.
    // The third copy, made after the ready ones are used up, must behave the same way.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "enemy.Awake"), i);
  }
  // Three copies of two objects each, the enemy and its Warning child, add six.
  EXPECT_EQ(s.ObjectCount(), 10u + 6u);
}

// One faulty scene and the pieces its error message must contain. json is a borrowed pointer, so
// the text behind it has to live as long as the case does.
struct BadCase {
  const char* what;
  const char* json;
  std::vector<std::string> mentions;  // every one must appear in the message
};

// A probe object "A" and a plain object "B" around the fault under test.
std::string Scene1(const std::string& aComponents, const std::string& extra = "") {
  // aComponents is pasted between the brackets of A's component list, so it may hold several
  // entries separated by commas. extra lands right after B inside the object list and must
  // therefore begin with a comma, as the ambiguous-name case does with its second B.
  return R"({"objects": [ {"name": "A", "components": [)" + aComponents + R"(]}, {"name": "B"})" +
         extra + "]}";
}

TEST_F(LoaderTest, BadDataIsALoadErrorNamingFileObjectAndField) {
  // The scenes are named locals because the table below keeps their c_str() pointers. Passing a
  // temporary string there would leave a dangling pointer.
  const std::string unknownType = Scene1(R"({"type": "NoSuchThing"})");
  const std::string unknownField = Scene1(R"({"type": "SceneProbe", "colour": 3})");
  // The field exists in SceneProbe but is not open to data. It must get a message of its own,
  // mentioning internal state, and not the one for an unknown field.
  const std::string privateField = Scene1(R"({"type": "SceneProbe", "internal": 3})");
  const std::string wrongInt = Scene1(R"({"type": "SceneProbe", "count": "three"})");
  const std::string wrongFloat = Scene1(R"({"type": "SceneProbe", "speed": [1]})");
  // The number 1 is not taken as true: a bool field accepts JSON true or false.
  const std::string wrongBool = Scene1(R"({"type": "SceneProbe", "flag": 1})");
  const std::string wrongEnabled = Scene1(R"({"type": "SceneProbe", "enabled": "yes"})");
  // The first element is good and the second is not, so the message has to give the position as
  // [1], counted from zero.
  const std::string wrongList = Scene1(R"({"type": "SceneProbe", "labels": ["a", 2]})");
  // B does exist in this scene, so it is the form that is refused: a bare string does not count as
  // a reference.
  const std::string wrongRef = Scene1(R"({"type": "SceneProbe", "target": "B"})");
  const std::string refToNothing = Scene1(R"({"type": "SceneProbe", "target": {"ref": "Ghost"}})");
  // B resolves but has no child called Hand, so the error must come from the second half of the
  // path.
  const std::string childToNothing =
      Scene1(R"({"type": "SceneProbe", "target": {"ref": "B/Hand"}})");
  // The peer field refers to a component, and B is a plain object. Finding the object is not
  // enough when it lacks the component.
  const std::string wrongComponent = Scene1(R"({"type": "SceneProbe", "peer": {"ref": "B"}})");
  // With two objects called B and no ids, the name cannot decide between them. The loader must
  // refuse instead of taking the first, and the message points to ids as the way out.
  const std::string ambiguous =
      Scene1(R"({"type": "SceneProbe", "target": {"ref": "B"}})", R"(, {"name": "B"})");
  const std::string unknownKey = R"({"objects": [ {"name": "A", "colour": "red"} ]})";
  // The message must name C, the second object to use the id, not A, which had it first.
  const std::string duplicateId =
      R"({"objects": [ {"id": "x", "name": "A"}, {"id": "x", "name": "C"} ]})";
  const std::string badPosition = R"({"objects": [ {"name": "A", "position": "up"} ]})";
  const std::string badActive = R"({"objects": [ {"name": "A", "active": "no"} ]})";
  const std::string missingPrefab =
      Scene1(R"({"type": "SceneProbe", "enemyPrefab": {"prefab": "prefabs/none.json"}})");
  // n is pasted in as raw JSON, so the same helper can produce a number or, when the caller
  // includes the quotes, a string. The prefab named here is a real fixture, which leaves the count
  // as the only fault.
  auto copiesReady = [](const std::string& n) {
    return Scene1(R"({"type": "SceneProbe", "enemyPrefab": {"prefab": "prefabs/enemy.json",
                     "copiesReady": )" +
                  n + "}}");
  };
  const std::string negativeCopies = copiesReady("-1");
  const std::string fractionCopies = copiesReady("1.5");
  const std::string textCopies = copiesReady("\"4\"");
  // One past the highest accepted value, 1024, so this pins the upper end of the range.
  const std::string tooManyCopies = copiesReady("1025");
  const std::string missingType = Scene1(R"({"label": "x"})");
  const std::string noObjects = R"({"name": "Empty"})";

  // The pieces are matched as substrings, so wording around them may change freely, but the file,
  // object and field names and the quoted phrases are fixed by this table.
  const BadCase cases[] = {
      {"unknown component type",
       unknownType.c_str(),
       {"bad.json", "object \"A\"", "unknown component type \"NoSuchThing\""}},
      {"unknown field",
       unknownField.c_str(),
       {"bad.json", "object \"A\"", "SceneProbe", "unknown field \"colour\""}},
      {"private field",
       privateField.c_str(),
       {"bad.json", "object \"A\"", "SceneProbe", "\"internal\"", "internal state"}},
      {"wrong value type: int",
       wrongInt.c_str(),
       {"bad.json", "object \"A\"", "field \"count\"", "expected int, found a string"}},
      {"wrong value type: float",
       wrongFloat.c_str(),
       {"bad.json", "field \"speed\"", "expected float, found a list"}},
      {"wrong value type: bool", wrongBool.c_str(), {"field \"flag\"", "expected bool"}},
      {"wrong enabled", wrongEnabled.c_str(), {"object \"A\"", "\"enabled\"", "expected bool"}},
      {"wrong list element",
       wrongList.c_str(),
       {"field \"labels\"", "[1]", "expected string, found an integer"}},
      {"reference not in ref form",
       wrongRef.c_str(),
       {"field \"target\"", "expected a reference {\"ref\": ID}"}},
      {"reference to nothing",
       refToNothing.c_str(),
       {"bad.json", "object \"A\"", "field \"target\"", "reference to nothing", "\"Ghost\""}},
      {"child reference to nothing",
       childToNothing.c_str(),
       {"field \"target\"", "reference to nothing", "no child \"Hand\""}},
      {"reference to an object without the component",
       wrongComponent.c_str(),
       {"field \"peer\"", "object \"B\" has no component of the referenced type"}},
      {"ambiguous name",
       ambiguous.c_str(),
       {"bad.json", "object \"A\"", "field \"target\"", "ambiguous", "\"B\"", "ids"}},
      {"unknown key", unknownKey.c_str(), {"bad.json", "object \"A\"", "unknown key \"colour\""}},
      {"id used twice",
       duplicateId.c_str(),
       {"bad.json", "object \"C\"", "id \"x\" is used twice"}},
      {"bad position", badPosition.c_str(), {"bad.json", "object \"A\"", "expected vec3"}},
      {"bad active flag", badActive.c_str(), {"object \"A\"", "active must be true or false"}},
      {"missing prefab file",
       missingPrefab.c_str(),
       {"field \"enemyPrefab\"", "prefabs/none.json", "cannot open"}},
      {"negative copiesReady",
       negativeCopies.c_str(),
       {"bad.json", "object \"A\"", "field \"enemyPrefab\"",
        "\"copiesReady\" must be a whole number from 0 to 1024, found -1"}},
      {"fraction copiesReady", fractionCopies.c_str(), {"field \"enemyPrefab\"", "found 1.5"}},
      {"text copiesReady", textCopies.c_str(), {"field \"enemyPrefab\"", "found \"4\""}},
      {"too many copiesReady", tooManyCopies.c_str(), {"field \"enemyPrefab\"", "found 1025"}},
      {"component without a type", missingType.c_str(), {"object \"A\"", "needs a \"type\""}},
      {"no object list", noObjects.c_str(), {"bad.json", "\"objects\""}},
  };
  // A new Runtime for each case keeps anything one failed load left behind from reaching the next.
  for (const BadCase& k : cases) {
    SceneProbeCalls().clear();
    Runtime runtime;
    runtime.assets().SetRoot(kFixtures);
    std::string message;
    try {
      // "bad.json" is not a file on disk. It is the name handed to the loader for its messages,
      // which is why the table looks for it.
      auto scene = SceneLoader::LoadFromJson(runtime, Json::parse(k.json), "bad.json");
      ADD_FAILURE() << k.what << ": loaded without an error";
    } catch (const LoadError& e) {
      // The handler takes LoadError alone, so an exception of another type leaves the loop and
      // fails the test. If nothing is thrown, message stays empty and the checks below fail too.
      message = e.what();
    }
    for (const std::string& m : k.mentions)
      EXPECT_NE(message.find(m), std::string::npos)
          << k.what << ": \"" << message << "\" does not mention " << m;
    // This holds even for faults in references, which are found after A was built: waking has to
    // wait until the whole scene has loaded without error.
    EXPECT_TRUE(SceneProbeCalls().empty()) << k.what << ": nothing runs in a half-built scene";
  }
}

TEST_F(LoaderTest, FileErrorsNameTheFile) {
  Runtime runtime;
  runtime.assets().SetRoot(kFixtures);
  struct Case {
    std::string path;
    std::string mention;
  } cases[] = {
      {kFixtures + "/broken.json", "not valid JSON"},
      {kFixtures + "/huge_number.json", "not valid JSON"},  // a number past double's range
      {kFixtures + "/nowhere.json", "cannot open the file"},
  };
  for (const Case& k : cases) {
    // The message must contain the path exactly as it was passed in. The huge number is
    // well-formed text, yet it has to be reported as invalid JSON too, not let through as
    // infinity.
    try {
      SceneLoader::Load(runtime, k.path);
      ADD_FAILURE() << k.path;
    } catch (const LoadError& e) {
      std::string m = e.what();
      EXPECT_NE(m.find(k.path), std::string::npos) << m;
      EXPECT_NE(m.find(k.mention), std::string::npos) << m;
    }
  }
  // A bad reference late in a file: the earlier objects never woke.
  SceneProbeCalls().clear();
  // This goes through the scene manager instead of the loader, because the error must also leave
  // the runtime without a current scene.
  EXPECT_THROW(runtime.scenes.LoadFileNow(kFixtures + "/badref.json"), LoadError);
  EXPECT_TRUE(SceneProbeCalls().empty());
  // No scene was loaded into this runtime earlier, so null means the failed one was not put in
  // place.
  EXPECT_EQ(runtime.scene(), nullptr) << "nothing was installed";
}

}  // namespace
}  // namespace groove
