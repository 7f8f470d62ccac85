// Field paths: parsing, targets, following references into objects and
// components, reading and writing values with errors that say where.
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "hosts/common/FieldPath.h"
#include "support/TestWorld.h"

namespace groove {
namespace {

using host::FieldPath;
using host::FieldPathError;

// Exercises field paths against a small world in which object A carries a component with plain
// values, lists and references. A path is parsed first, then read or written through the runtime,
// and failures arrive as FieldPathError. The fixture's helpers wrap those two steps and turn an
// error into its text, so the tests can compare messages in tables. Parsing and float tidying need
// no world and are tested without the fixture.
class RunnerPathHolder : public Component {
 public:
  // Paths use the names registered here, not the C++ members: the member other is reached as
  // "friend", a word C++ reserves. The order matters as well, since the error for an unknown field
  // lists the names in it.
  static void Describe(Schema<RunnerPathHolder>& s) {
    s.Field("speed", &RunnerPathHolder::speed)
        .Field("flags", &RunnerPathHolder::flags)
        .Field("friend", &RunnerPathHolder::other)
        .Field("peer", &RunnerPathHolder::peer)
        .Field("items", &RunnerPathHolder::items)
        .Private("secret", &RunnerPathHolder::secret);
  }
  float speed = 0.1f;
  std::vector<bool> flags{false, true};
  Ref<GameObject> other;
  Ref<RunnerPathHolder> peer;
  std::vector<Ref<GameObject>> items;
  int secret = 7;
};
GROOVE_COMPONENT(RunnerPathHolder)

class FieldPathTest : public ::testing::Test {
 protected:
  // A alone gets the holder, so the bare type name finds one component. Tip sits at (0, 1, 0)
  // under B at (1, 2, 3), which puts it at (1, 3, 3) in the world.
  FieldPathTest() {
    a = world.Create("A");
    b = world.Create("B");
    holderA = a->AddComponent<RunnerPathHolder>();
    holderA->other = b;
    holderA->items = {a, b};
    b->localPosition = {1, 2, 3};
    b->tag = "Enemy";
    world.Create("Tip", b)->localPosition = {0, 1, 0};
  }
  Json Read(const std::string& path) { return FieldPath::Parse(path).Read(world.runtime()); }
  // Catches FieldPathError and nothing else, so an exception of another type still fails the test.
  // The fallback text matches none of the expected messages, so a read that wrongly succeeds shows
  // up in the failure output.
  std::string ReadError(const std::string& path) {
    try {
      Read(path);
    } catch (const FieldPathError& e) {
      return e.what();
    }
    return "(no error)";
  }
  void Write(const std::string& path, const Json& v) {
    FieldPath::Parse(path).Write(world.runtime(), v);
  }
  std::string WriteError(const std::string& path, const Json& v) {
    try {
      Write(path, v);
    } catch (const FieldPathError& e) {
      return e.what();
    }
    return "(no error)";
  }
  test::TestWorld world;
  GameObject* a;
  GameObject* b;
  RunnerPathHolder* holderA;
};

TEST(FieldPathParse, SegmentsIndexesAndQuotes) {
  FieldPath p = FieldPath::Parse("GM.spawner.list[3].coins");
  EXPECT_EQ(p.target(), "GM");
  ASSERT_EQ(p.segments().size(), 3u);
  EXPECT_EQ(p.segments()[1].name, "list");
  EXPECT_EQ(p.segments()[1].index, 3);
  // The field text leaves out the target and the dot after it but keeps the index.
  EXPECT_EQ(p.FieldText(), "spawner.list[3].coins");
  EXPECT_EQ(FieldPath::Parse("\"Main Camera\".position").target(), "Main Camera");
  // Quotes keep the dot in "v1.2" from ending the target; the first dot outside them separates the
  // object path from the field.
  EXPECT_EQ(FieldPath::Parse("\"v1.2\"/Text.text").target(), "v1.2/Text");
  for (const char* bad : {"", ".x", "A..x", "A.x[", "A.x[-1]", "A.x[1", "A.x[]", "\"A.x"})
    EXPECT_THROW(FieldPath::Parse(bad), FieldPathError) << bad;
}

TEST_F(FieldPathTest, ReadsFollowReferencesIntoObjectsAndComponents) {
  EXPECT_EQ(Read("RunnerPathHolder.speed"), Json(0.1));  // printed as the float was written
  EXPECT_EQ(Read("A/RunnerPathHolder.flags[1]"), Json(true));
  EXPECT_EQ(Read("RunnerPathHolder.friend"), Json("B"));
  EXPECT_EQ(Read("RunnerPathHolder.peer"), Json(nullptr));
  EXPECT_EQ(Read("RunnerPathHolder.friend.position"), Json::array({1, 2, 3}));
  EXPECT_EQ(Read("RunnerPathHolder.friend.tag"), Json("Enemy"));
  // items[1] is B, and Tip is then found as its child. The position read is the one in the world,
  // not the local (0, 1, 0).
  EXPECT_EQ(Read("RunnerPathHolder.items[1].Tip.position"), Json::array({1, 3, 3}));
  EXPECT_EQ(Read("RunnerPathHolder.items[0].RunnerPathHolder.secret"), Json(7));
  EXPECT_EQ(Read("B/Tip.activeSelf"), Json(true));
  EXPECT_EQ(Read("RunnerPathHolder.active"), Json(true));  // its object's field
  EXPECT_EQ(Read("A.RunnerPathHolder.enabled"), Json(true));
  // Time and Scene are targets of their own, though no object of either name was created.
  EXPECT_EQ(Read("Time.frameCount"), Json(0));
  EXPECT_EQ(Read("Scene.name"), Json("test"));
  b->SetActive(false);
  EXPECT_EQ(Read("B.active"), Json(false));  // inactive objects are still found
}

TEST_F(FieldPathTest, ReadErrorsSayWhatIsMissing) {
  // The second holder makes the bare type name ambiguous, which the first case needs. The other
  // cases that use the component say A/ to stay clear of that.
  b->AddComponent<RunnerPathHolder>();
  const std::pair<const char*, const char*> cases[] = {
      {"RunnerPathHolder.speed", "2 live components of type RunnerPathHolder (on \"A\", \"B\")"},
      {"A/RunnerPathHolder.nothing", "has no field \"nothing\" (fields: speed, flags, friend"},
      {"A/RunnerPathHolder.peer.speed", "A/RunnerPathHolder.peer is null"},
      {"A/RunnerPathHolder.items.name", "is a list: give an index"},
      {"A/RunnerPathHolder.items[5].name", "items[5] is past the end (size 2)"},
      {"A/RunnerPathHolder.speed.x", "is a float, not a reference to follow"},
      {"A/RunnerPathHolder.flags[2]", "flags[2] is past the end (size 2)"},
      {"A.Camera.orthographicSize", "has no Camera"},
      {"A.Nope.x", "has no field, component or child \"Nope\""},
      {"Nobody.x", "no object or component type named \"Nobody\""},
      {"Time.speed", "Time has no field \"speed\""},
      {"A.name.x", "is a value, not an object"},
  };
  // The expected texts are fragments, so they are searched for within the whole message.
  for (auto [path, message] : cases)
    EXPECT_NE(ReadError(path).find(message), std::string::npos) << path << ": " << ReadError(path);
}

TEST_F(FieldPathTest, WritesSetFieldsElementsReferencesAndObjectState) {
  Write("RunnerPathHolder.speed", 2.5);
  EXPECT_FLOAT_EQ(holderA->speed, 2.5f);
  Write("RunnerPathHolder.secret", 9);  // private state is fair game for a test tool
  EXPECT_EQ(holderA->secret, 9);
  Write("RunnerPathHolder.flags[0]", true);
  EXPECT_EQ(holderA->flags, (std::vector<bool>{true, true}));
  Write("RunnerPathHolder.peer", "A");
  // The field refers to a component, so naming object A stores the RunnerPathHolder found on A.
  EXPECT_EQ(holderA->peer.get(), holderA);
  Write("RunnerPathHolder.items[0]", "B/Tip");
  EXPECT_EQ(holderA->items[0]->name, "Tip");
  EXPECT_EQ(holderA->items[1].get(), b);  // the other element stays
  Write("RunnerPathHolder.friend", nullptr);
  EXPECT_FALSE(holderA->other);
  Write("B.position", Json::array({4, 5}));
  EXPECT_EQ(b->position().x, 4);
  EXPECT_EQ(b->position().z, 3);  // a two-number position keeps z
  Write("B.active", false);
  EXPECT_FALSE(b->activeSelf());
  Write("A.RunnerPathHolder.enabled", false);
  EXPECT_FALSE(holderA->enabled());
  // Zero is the lowest time scale accepted; the error cases below try -1.
  Write("Time.timeScale", 0);
  EXPECT_EQ(world.runtime().time.timeScale, 0);
}

TEST_F(FieldPathTest, WriteErrorsNameTheField) {
  const std::tuple<const char*, Json, const char*> cases[] = {
      {"A/RunnerPathHolder.speed", "fast", "A\"/RunnerPathHolder.speed: expected float, found"},
      {"A/RunnerPathHolder.peer", "Nobody", "no object named \"Nobody\""},
      {"A/RunnerPathHolder.flags[3]", true, "flags[3] is past the end"},
      {"Time.timeScale", -1, "Time.timeScale takes a number of at least 0"},
      {"Time.frameCount", 3, "Time.frameCount cannot be set"},
      {"A.active", 1, "takes true or false, not 1"},
      {"A.colour", 1, "has no field \"colour\""},
  };
  for (auto& [path, value, message] : cases)
    EXPECT_NE(WriteError(path, value).find(message), std::string::npos)
        << path << ": " << WriteError(path, value);
}

TEST(FieldPathTidy, SingleFloatsPrintShort) {
  // 0.1f widened to double is 0.10000000149011612, which is shortened to 0.1 because that is the
  // same single float. A third in double precision is no exact single float and keeps its digits,
  // and the integer and the string stay as they are.
  Json v = Json::array({0.1f, 1.0 / 3.0, 2, "x"});
  FieldPath::TidyFloats(v);
  EXPECT_EQ(v.dump(), "[0.1,0.3333333333333333,2,\"x\"]");
}

}  // namespace
}  // namespace groove
