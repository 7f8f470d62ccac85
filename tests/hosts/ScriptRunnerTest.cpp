// The scenario interpreter: comparisons, script reading errors, touch
// phases and frames, calls with arguments, until budgets and the frame driver.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/core/Scene.h"
#include "hosts/common/ScriptRunner.h"
#include "support/TestWorld.h"

namespace groove {
namespace {

using host::CompareOp;
using host::ScriptRunner;

// Records what the game sees of the first finger and the back key.
class RunnerInputProbe : public Component {
 public:
  // The operations cover int, float, bool, string and no argument, so the call tests can check how
  // a script's text is converted to the parameter's type.
  static void Describe(Schema<RunnerInputProbe>& s) {
    s.Private("seen", &RunnerInputProbe::seen)
        .Op("Take", &RunnerInputProbe::Take)
        .Op("Scale", &RunnerInputProbe::Scale)
        .Op("Flag", &RunnerInputProbe::Flag)
        .Op("Label", &RunnerInputProbe::Label)
        .Op("Poke", &RunnerInputProbe::Poke);
  }
  // Updates and called operations append to the same list, so it keeps the order in which they
  // happened.
  std::vector<std::string> seen;
  void Update() override {
    std::string s;
    if (input().touchCount() > 0) {
      const Touch& t = input().GetTouch(0);
      // The letters are indexed by the numeric value of TouchPhase and must stay in the enum's
      // order.
      static const char* phases = "BMSEC";
      s += phases[static_cast<int>(t.phase)];
      s += std::to_string(static_cast<int>(t.position.x)) + "," +
           std::to_string(static_cast<int>(t.position.y));
    }
    if (input().backKeyDown()) s += "back";
    // A frame without input still leaves "-", so the list has one entry per update and gaps
    // between touches can be seen.
    seen.push_back(s.empty() ? "-" : s);
  }
  void Take(int n) { seen.push_back("int " + std::to_string(n)); }
  void Scale(float f) { seen.push_back("float " + std::to_string(f)); }
  void Flag(bool b) { seen.push_back(b ? "bool true" : "bool false"); }
  void Label(std::string s) { seen.push_back("string " + s); }
  void Poke() { seen.push_back("poke"); }
};
GROOVE_COMPONENT(RunnerInputProbe)

class ScriptRunnerTest : public ::testing::Test {
 protected:
  ScriptRunnerTest() { probe = world.Create("Probe")->AddComponent<RunnerInputProbe>(); }
  // Successive calls in a test share one runner and one world, so frame and expectation counts add
  // up and earlier changes stay in effect.
  int Run(const std::string& script) {
    std::istringstream in(script);
    return runner.Run(in, "test");
  }
  test::TestWorld world;
  RunnerInputProbe* probe;
  std::ostringstream out, err;
  // Declared last because it is built from the world's runtime and the two streams, which must
  // exist before it and outlive it.
  ScriptRunner runner{world.runtime(), out, err};
};

TEST(ScriptRunnerCompare, NumbersStringsAndLists) {
  struct Case {
    Json found;
    CompareOp op;
    Json expected;
    bool holds;
  };
  // Tolerance grows with the value: 0.05 off 1000 is 5e-5 of it and counts as equal, while 0.5 off
  // is 5e-4 and does not. Against 0 a purely relative margin could not accept 1e-9, so very small
  // differences pass as well. Values of different kinds are not converted, so true differs from 1
  // and "3" from 3.
  const Case cases[] = {
      {3, CompareOp::Equal, 3, true},
      {3, CompareOp::Equal, 3.0, true},
      {0.1f, CompareOp::Equal, 0.1, true},        // float rounding is within tolerance
      {1000.05, CompareOp::Equal, 1000.0, true},  // relative: 5e-5 of the value
      {1000.5, CompareOp::Equal, 1000.0, false},
      {0.016666668, CompareOp::Greater, 0.0166, true},  // small values keep their precision
      {1e-9, CompareOp::Equal, 0, true},
      {2, CompareOp::Less, 3, true},
      {3, CompareOp::Less, 3, false},
      {3, CompareOp::LessEqual, 3.00001, true},
      {3.00001, CompareOp::Greater, 3, false},  // equal within tolerance is not greater
      {-1, CompareOp::Less, 0u, true},          // signed against unsigned
      {"a", CompareOp::Equal, "a", true},
      {"a", CompareOp::NotEqual, "b", true},
      {"a", CompareOp::Less, "b", false},  // only numbers order
      {true, CompareOp::Equal, true, true},
      {true, CompareOp::Equal, 1, false},
      {nullptr, CompareOp::Equal, nullptr, true},
      {"Player", CompareOp::Equal, nullptr, false},
      {Json::array({1, 2.0000001, 3}), CompareOp::Equal, Json::array({1, 2, 3}), true},
      {Json::array({1, 2}), CompareOp::Equal, Json::array({1, 2, 3}), false},
      {Json::array({1, 2}), CompareOp::NotEqual, Json::array({1, 3}), true},
      {Json::array({1, 2}), CompareOp::Less, Json::array({1, 3}), false},
      {"3", CompareOp::Equal, 3, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ScriptRunner::Holds(c.found, c.op, c.expected), c.holds)
        << c.found.dump() << " " << ScriptRunner::OpText(c.op) << " " << c.expected.dump();
}

TEST(ScriptRunnerValue, JsonOrBareText) {
  EXPECT_EQ(ScriptRunner::ParseValue("3"), Json(3));
  EXPECT_EQ(ScriptRunner::ParseValue("[1, 2.5]"), Json::array({1, 2.5}));
  EXPECT_EQ(ScriptRunner::ParseValue("\"a b\""), Json("a b"));
  // Player is not valid JSON, so it is taken as a string; null on the next line is valid and
  // becomes a null value, not the word.
  EXPECT_EQ(ScriptRunner::ParseValue("Player"), Json("Player"));
  EXPECT_EQ(ScriptRunner::ParseValue("null"), Json(nullptr));
}

TEST_F(ScriptRunnerTest, UnreadableLinesStopBeforeAnythingRuns) {
  const std::pair<const char*, const char*> cases[] = {
      {"frames 1\njump", "line 2: unknown command \"jump\""},
      {"frames -1", "line 1: the frame count must be at least 0"},
      {"frames many", "line 1: the frame count must be a whole number"},
      {"touch up", "line 1: touch up with no finger down"},
      {"touch down 1 2\ntouch down 3 4", "line 2: touch down while the finger is still down"},
      {"touch down 1 2\ntap Probe", "line 2: tap while the finger is still down"},
      {"touch down x 2", "line 1: a coordinate must be a number"},
      {"random 0.5 1.5", "line 1: a random draw lies in [0, 1]"},
      {"expect Probe.name ~= 3", "line 1: usage: expect"},
      {"expect Probe.name ==", "line 1: usage: expect"},
      {"print Probe", "line 1: \"Probe\" names no field"},
      {"until Time.frameCount == 3 within soon", "line 1: within must be a whole number"},
      {"expect Probe.name == \"open", "line 1: unclosed quote"},
      {"print Probe.list[x]", "line 1: bad index"},
      {"load -1", "line 1: the build index must be at least 0"},
  };
  for (auto [script, message] : cases) {
    // The stream is shared by the cases, so it is emptied to keep one case's message from
    // satisfying the next.
    err.str("");
    EXPECT_EQ(Run(script), ScriptRunner::kUnreadable) << script;
    EXPECT_NE(err.str().find(message), std::string::npos) << script << "\n" << err.str();
    // The first script has a valid "frames 1" before its bad line, and still no frame runs: the
    // whole script is read before its first command is carried out.
    EXPECT_EQ(runner.framesRun(), 0) << script;
  }
}

TEST_F(ScriptRunnerTest, TouchesSwipesAndBackReachTheGameInOrder) {
  ASSERT_EQ(Run("touch down 10 20\n"
                "frames 2          # the finger rests\n"
                "touch move 30 40\n"
                "touch hold\n"
                "touch up\n"
                "frames 1\n"
                "swipe 0 0 100 50 2\n"
                "back\n"),
            ScriptRunner::kHeld)
      << err.str();
  // Down, move, hold and up take one frame apiece, and hold and up repeat the last position. The
  // swipe takes four: down at the start, two moves that split the way into (50, 25) and (100, 50),
  // and up at the end.
  EXPECT_EQ(probe->seen,
            (std::vector<std::string>{"B10,20", "S10,20", "S10,20", "M30,40", "S30,40", "E30,40",
                                      "-", "B0,0", "M50,25", "M100,50", "E100,50", "back"}));
  // 1 + 2 + 1 + 1 + 1 + 1 for the touch and the frames around it, 4 for the swipe and 1 for the
  // back key.
  EXPECT_EQ(runner.framesRun(), 12);
}

TEST_F(ScriptRunnerTest, CallsPassArgumentsOfTheOperationsKind) {
  // The operation's parameter decides how the text is read: 42 reaches Label as a string, and "two
  // words" needs no quotes because the rest of the line is the argument.
  ASSERT_EQ(Run("call Probe/RunnerInputProbe Take 3\n"
                "call RunnerInputProbe Scale 0.5\n"
                "call Probe Flag true\n"
                "call Probe Label two words\n"
                "call Probe Label 42\n"
                "call Probe Poke\n"),
            ScriptRunner::kHeld)
      << err.str();
  // The list holds no "-" entries, which shows that a call runs no frame.
  EXPECT_EQ(probe->seen, (std::vector<std::string>{"int 3", "float 0.500000", "bool true",
                                                   "string two words", "string 42", "poke"}));
  // These scripts are readable; the target, the operation and its argument are checked when the
  // call runs, so the result is kFailed and not kUnreadable.
  const std::pair<const char*, const char*> failures[] = {
      {"call Probe Take 1.5", "RunnerInputProbe.Take takes a whole number, not 1.5"},
      {"call Probe Take", "RunnerInputProbe.Take takes a whole number"},
      {"call Probe Poke 1", "RunnerInputProbe.Poke takes no argument"},
      {"call Probe Jump", "has no operation \"Jump\" (it has RunnerInputProbe.Take"},
      {"call Nobody Poke", "no object or component type named \"Nobody\""},
  };
  for (auto [script, message] : failures) {
    err.str("");
    EXPECT_EQ(Run(script), ScriptRunner::kFailed) << script;
    EXPECT_NE(err.str().find(message), std::string::npos) << script << "\n" << err.str();
  }
}

TEST_F(ScriptRunnerTest, UntilRunsFramesUpToItsBudget) {
  // An until that comes true counts as a held expectation, so these two lines give two.
  ASSERT_EQ(Run("until Time.frameCount == 10\nexpect Time.frameCount == 10"), ScriptRunner::kHeld);
  EXPECT_EQ(runner.framesRun(), 10);
  EXPECT_EQ(runner.expectationsHeld(), 2);
  // The condition is tested before a frame is run, so a budget of 0 is enough when it already
  // holds.
  EXPECT_EQ(Run("until Time.frameCount == 10 within 0"), ScriptRunner::kHeld);  // holds already
  // Five frames take the count from 10 to 15, the last value found, and the failed wait still adds
  // them to the frames run.
  EXPECT_EQ(Run("until Time.frameCount > 100 within 5"), ScriptRunner::kFailed);
  EXPECT_EQ(runner.framesRun(), 15);
  EXPECT_NE(err.str().find("did not hold within 5 frames (last found 15)"), std::string::npos)
      << err.str();
  // A target that does not exist yet is waited for like any other value.
  EXPECT_EQ(Run("until Later.active == true within 3"), ScriptRunner::kFailed);
  EXPECT_NE(err.str().find("no object or component type named \"Later\""), std::string::npos);
  // The frames are 10 + 5 + 3. The expectations are the two from the first script and the wait
  // with budget 0; the two failed waits add none.
  EXPECT_EQ(runner.Summary(), "ran 18 frames, 3 expectations held");
}

TEST_F(ScriptRunnerTest, CommentsQuotesPrintsAndCounts) {
  world.Create("Other")->tag = "Enemy";
  world.Create("Third")->tag = "Enemy";
  // The first set renames the probe, so the lines after it must use the new name, in quotes
  // because of its spaces and #. Setting Third inactive takes it out of the count, which drops
  // from 2 to 1.
  ASSERT_EQ(Run("# a whole-line comment\n"
                "\n"
                "set Probe.name \"a # b\"   # the quoted # stays\n"
                "expect \"a # b\".name == \"a # b\"\n"
                "print \"a # b\".position\n"
                "count Enemy\n"
                "expect count Enemy == 2\n"
                "set Third.active false\n"
                "expect count Enemy == 1\n"),
            ScriptRunner::kHeld)
      << err.str();
  // Print and count write one JSON object per line, while the expect lines leave nothing in the
  // output.
  EXPECT_EQ(out.str(),
            "{\"target\":\"a # b\",\"field\":\"position\",\"value\":[0.0,0.0,0.0]}\n"
            "{\"tag\":\"Enemy\",\"count\":2}\n");
}

TEST_F(ScriptRunnerTest, FrameDriverRunsEveryFrameAndRandomDrawsAreQueued) {
  std::vector<double> seconds;
  // The driver runs the frame itself and notes the time step it was given.
  runner.SetFrameDriver([&](Runtime& rt, double dt) {
    rt.Frame(dt);
    seconds.push_back(dt);
  });
  ASSERT_EQ(Run("random 0.25 0.75\nframes 2\ntouch down 1 1\ntouch up"), ScriptRunner::kHeld);
  // Two frames from "frames 2" and one each for touch down and touch up, at a sixtieth of a
  // second.
  EXPECT_EQ(seconds, std::vector<double>(4, 1.0 / 60.0));
  EXPECT_EQ(world.runtime().random.Queued(), 2u);
  // Draws are used in the order they were queued and scaled to the range: 0.25 of 4 gives 1, then
  // 0.75 of 4 gives 3.
  EXPECT_EQ(world.runtime().random.Range(0, 4), 1);
  EXPECT_EQ(world.runtime().random.Range(0, 4), 3);
}

TEST_F(ScriptRunnerTest, TapNamesWhatItCannotPress) {
  // Off exists but is inactive, and Plain is active but has no rectangle, so each case fails for a
  // different reason.
  world.Create("Off")->SetActive(false);
  world.Create("Plain");
  const std::pair<const char*, const char*> failures[] = {
      {"tap Missing", "tap: no object named \"Missing\""},
      {"tap Off", "tap: \"Off\" is inactive"},
      {"tap Plain", "tap: \"Plain\" has no rectangle on the screen"},
  };
  for (auto [script, message] : failures) {
    err.str("");
    EXPECT_EQ(Run(script), ScriptRunner::kFailed) << script;
    EXPECT_NE(err.str().find(message), std::string::npos) << script << "\n" << err.str();
  }
}

}  // namespace
}  // namespace groove
