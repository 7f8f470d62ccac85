// Animators: Play that continues, curves, events (once per pass, on laps,
// across big steps, with handlers that change things), time sources and
// speeds, transitions, load errors, shared assets and copies.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/TestWorld.h"

namespace groove {
namespace {

// GROOVE_TEST_DIR is a compile-time string, so the fixtures are found whatever folder the tests
// run from.
std::string Fixture(const std::string& file) {
  return std::string(GROOVE_TEST_DIR) + "/fixtures/anim/" + file;
}

// One list for the whole process, because events reach the probe by operation name and the tests
// need one place to read them. It outlives each test: SetUp clears it, and the tests that loop
// over cases clear it again per case.
std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

// What the "React" event makes the probe do.
enum class Reaction { None, PlayOther, PlaySame, Destroy, Deactivate, AddComponent };
// Global for the same reason as Calls(): React takes no argument, so the test sets this before the
// frame that fires the event.
Reaction& CurrentReaction() {
  static Reaction r = Reaction::None;
  return r;
}

// Stands in for a game component that listens to animation events. It must sit on the same object
// as the Animator, both to be offered the event and because React looks the Animator up there.
class AnimEventProbe : public Component {
 public:
  // Events in the clip files refer to these names, so renaming one here breaks the fixtures. The
  // operations take a string, an int or nothing, which covers three shapes of event argument.
  static void Describe(Schema<AnimEventProbe>& s) {
    s.Op("Mark", &AnimEventProbe::Mark)
        .Op("Count", &AnimEventProbe::Count)
        .Op("React", &AnimEventProbe::React);
  }
  void Mark(std::string what) { Calls().push_back(std::move(what)); }
  void Count(int n) { Calls().push_back("count" + std::to_string(n)); }
  void React() {
    // Recorded before the reaction runs, so "react" is in the list even when the reaction destroys
    // or switches off the object.
    Calls().push_back("react");
    Animator* a = gameObject().GetComponent<Animator>();
    switch (CurrentReaction()) {
      case Reaction::None:
        break;
      case Reaction::PlayOther:
        a->Play("Move");
        break;
      case Reaction::PlaySame:
        a->Play("Handlers");
        break;
      case Reaction::Destroy:
        // The object lasts until the end of the frame, so this handler can return normally. The
        // remaining events of the step must still not arrive.
        scene().Destroy(&gameObject());
        break;
      case Reaction::Deactivate:
        gameObject().SetActive(false);
        break;
      case Reaction::AddComponent:
        CurrentReaction() = Reaction::None;  // the new probe hears this event too
        // This grows the object's components while an event is being handed out to them. Without
        // the reset above, the new probe would hear "react" and add yet another probe.
        gameObject().AddComponent<AnimEventProbe>();
        break;
    }
  }
};
GROOVE_COMPONENT(AnimEventProbe)

struct Hero {
  // Plain pointers into objects the scene owns. They are good only until the hero is destroyed and
  // a frame has ended.
  GameObject* go = nullptr;
  GameObject* hand = nullptr;
  GameObject* badge = nullptr;
  SpriteRenderer* body = nullptr;
  Image* handImage = nullptr;
  Animator* anim = nullptr;
};

// Hero (SpriteRenderer, probe, Animator) with Arm/Hand (Image) and Badge.
Hero MakeHero(Scene& scene, bool asTemplate = false, GameObject* parent = nullptr) {
  Hero h;
  // The parent is used only for a live object; with asTemplate set it is ignored.
  h.go = asTemplate ? scene.CreateTemplate("Hero") : scene.CreateObject("Hero", parent);
  GameObject* arm = scene.CreateObject("Arm", h.go);
  h.hand = scene.CreateObject("Hand", arm);
  h.badge = scene.CreateObject("Badge", h.go);
  h.body = h.go->AddComponent<SpriteRenderer>();
  h.handImage = h.hand->AddComponent<Image>();
  h.go->AddComponent<AnimEventProbe>();
  h.anim = h.go->AddComponent<Animator>();
  h.anim->controller = Fixture("hero.controller.json");
  // Comes last because it checks the clips against the object: curve paths need Arm/Hand and
  // Badge, colour curves need the renderer or image, and events need the probe's operations.
  // Called earlier, it would throw a LoadError for whatever is not there yet.
  h.anim->Validate();
  return h;
}

class AnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Calls().clear();
    CurrentReaction() = Reaction::None;
  }
  Scene& scene() { return world.scene(); }
  Log& log() { return world.runtime().log; }
  // gtest builds a new fixture for each test, so scene, log and clock start fresh. Only the two
  // statics above need resetting by hand.
  test::TestWorld world;
};

using Strings = std::vector<std::string>;

TEST_F(AnimatorTest, PlayContinuesTheStateAlreadyPlayingAndIgnoresUnknownStates) {
  Hero h = MakeHero(scene());
  EXPECT_EQ(h.anim->CurrentStateName(), "Idle") << "the default state";
  h.anim->Play("Move");
  world.Frame(0.25);
  // If this restarted the state, the time below would be 0.25 and x would be 0.5. Carrying on
  // gives 0.25 + 0.25 = 0.5 s and x = 1.
  h.anim->Play("Move");  // as the game does every frame
  world.Frame(0.25);
  EXPECT_DOUBLE_EQ(h.anim->stateTime(), 0.5);
  EXPECT_FLOAT_EQ(h.go->localPosition.x, 1.f);

  // An unknown name must leave both state and time alone, and log a line naming the object and the
  // state so that the mistake can be traced.
  h.anim->Play("No Such State");
  EXPECT_EQ(h.anim->CurrentStateName(), "Move");
  EXPECT_DOUBLE_EQ(h.anim->stateTime(), 0.5);
  // Stops the test here if nothing was logged, since back() on an empty list is undefined.
  ASSERT_FALSE(log().Lines().empty());
  const std::string line(log().Lines().back());
  EXPECT_NE(line.find("\"Hero\""), std::string::npos) << line;
  EXPECT_NE(line.find("\"No Such State\""), std::string::npos) << line;
}

TEST_F(AnimatorTest, CurvesInterpolateStepAndHoldTheLastFrame) {
  Hero h = MakeHero(scene());
  h.go->localPosition.y = 7;  // Move does not animate y
  h.anim->Play("Move");
  world.Frame(0.25);
  // Move lasts 1 s and takes x from 0 to 2, so a quarter of the way gives 0.5. In the same way the
  // angle is half of the 90 it has at 0.5 s, and alpha has gone from 1 to 0.75 on its way to 0.
  EXPECT_FLOAT_EQ(h.go->localPosition.x, 0.5f);
  EXPECT_FLOAT_EQ(h.go->localEulerAngles.z, 45.f);
  EXPECT_FLOAT_EQ(h.go->localScale.x, 1.5f);
  EXPECT_FLOAT_EQ(h.go->localScale.y, 1.f);
  EXPECT_EQ(h.body->sprite.name, "coin");
  EXPECT_FLOAT_EQ(h.handImage->color.a, 0.75f);
  EXPECT_EQ(h.handImage->sprite.name, "coin") << "step key at 0.25 reached";
  // A step curve: Badge is still off at 0.25 s and 0.5 s and is on by 0.8 s, with nothing in
  // between.
  EXPECT_FALSE(h.badge->activeSelf());
  EXPECT_FLOAT_EQ(h.go->localPosition.y, 7.f) << "a property no curve names is left alone";

  // Taken while the body still shows "coin", so that the size after the switch has something to be
  // compared with.
  const Vec2 coinSize = h.body->DrawSize();
  world.Frame(0.25);
  EXPECT_EQ(h.body->sprite.name, "bullet");
  const Vec2 bulletSize = world.runtime().assets().Info(Sprite{"bullet"}).size;
  // Were both sprites the same size, the next check would pass even with a stale size.
  ASSERT_NE(bulletSize, coinSize);
  EXPECT_EQ(h.body->DrawSize(), bulletSize) << "drawn at the new sprite's size";
  EXPECT_FLOAT_EQ(h.go->localEulerAngles.z, 90.f);
  EXPECT_FALSE(h.badge->activeSelf());
  // Now at 0.25 + 0.25 + 0.3 = 0.8 s, short of the 1 s end.
  world.Frame(0.3);
  EXPECT_TRUE(h.badge->activeSelf());
  EXPECT_FALSE(h.anim->IsFinished());

  // Runs to 1.8 s in all. A one-shot does not count past its end, so normalizedTime stays at 1 and
  // the curves hold their last values.
  world.Frames(4, 0.25);
  EXPECT_FLOAT_EQ(h.go->localPosition.x, 2.f);
  EXPECT_FLOAT_EQ(h.handImage->color.a, 0.f);
  EXPECT_FLOAT_EQ(h.anim->normalizedTime(), 1.f);
  EXPECT_TRUE(h.anim->IsFinished());
  h.go->localPosition.x = -5;  // the held last frame is applied again each frame
  world.Frame(0.25);
  EXPECT_FLOAT_EQ(h.go->localPosition.x, 2.f);
}

// Each case plays one state with a chosen speed and frame count, then compares the whole call
// list. That catches missing, doubled and misordered events alike.
TEST_F(AnimatorTest, EventsFireOncePerPassInTimeOrder) {
  struct Case {
    const char* name;
    const char* state;
    float speed;
    int frames;
    Strings expected;
    float normalizedTime;
  };
  // Steps are 0.125 s. Move lasts 1 s: 12 steps reach 1.5 s, and one step at speed 40 covers 5 s,
  // yet each event fires once. Idle lasts 0.5 s: 9 steps make 1.125 s, or 2.25 laps. One step at
  // speed 10 makes 1.25 s, or 2.5 laps, starting at 0, 0.5 and 1 s, hence three "idle0". Loops
  // count whole laps in normalizedTime; one-shots stop at 1.
  const Case cases[] = {
      {"one-shot in small steps, end event once", "Move", 1, 12, {"m0", "m.5", "m1"}, 1.f},
      {"one-shot in one big step", "Move", 40, 1, {"m0", "m.5", "m1"}, 1.f},
      {"loop in small steps, time 0 on each lap",
       "Idle",
       1,
       9,
       {"idle0", "idle.25", "idle0", "idle.25", "idle0"},
       2.25f},
      {"loop, one step over two and a half laps",
       "Idle",
       10,
       1,
       {"idle0", "idle.25", "idle0", "idle.25", "idle0", "idle.25"},
       2.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Calls().clear();
    Hero h = MakeHero(scene());
    h.anim->speed = c.speed;
    h.anim->Play(c.state);
    world.Frames(c.frames, 0.125);
    EXPECT_EQ(Calls(), c.expected);
    EXPECT_FLOAT_EQ(h.anim->normalizedTime(), c.normalizedTime);
    // Only the one-shot is checked further, because Idle loops and would rightly go on firing.
    if (std::string(c.state) == "Move") {
      world.Frames(3, 0.125);
      EXPECT_EQ(Calls(), c.expected) << "nothing more once the clip holds its end";
    }
    scene().Destroy(h.go);
    // Destruction takes effect at the end of a frame. A frame of length 0 removes the hero without
    // moving time on, so it cannot add calls to the next case.
    world.Frame(0);
  }
}

// Two heroes share one clock and differ only in unscaledTime, so any difference in their times
// comes from that flag.
TEST_F(AnimatorTest, ScaledOrRealTimeTimesBothSpeeds) {
  Hero scaled = MakeHero(scene());
  Hero real = MakeHero(scene());
  real.anim->unscaledTime = true;
  scaled.anim->Play("Move");
  real.anim->Play("Move");
  // Set after Play but before any frame, so the first step of both heroes already runs with scaled
  // time standing still.
  world.runtime().time.timeScale = 0;
  world.Frame(0.25);
  EXPECT_DOUBLE_EQ(scaled.anim->stateTime(), 0);
  EXPECT_DOUBLE_EQ(real.anim->stateTime(), 0.25);
  EXPECT_EQ(Calls(), (Strings{"m0", "m0"})) << "time-0 events fire on start even when time stands";

  world.runtime().time.timeScale = 0.5;
  scaled.anim->speed = 4;
  scaled.anim->Play("Half Speed Move");  // 0.5 s of scaled time x 4 x 0.5
  // A frame of 0.25 s at timeScale 0.5 is 0.125 s of scaled time. Times the animator's 4 and the
  // state's 0.5, that is 0.25 s. The state differs from the one playing, so it counts from 0.
  world.Frame(0.25);
  EXPECT_DOUBLE_EQ(scaled.anim->stateTime(), 0.25);
}

TEST_F(AnimatorTest, OnlyActiveAndEnabledAnimatorsAdvanceAndSwitchingOffStartsOver) {
  GameObject* parent = scene().CreateObject("Parent");
  Hero h = MakeHero(scene(), false, parent);
  h.anim->Play("Move");
  world.Frame(0.25);
  ASSERT_FLOAT_EQ(h.go->localPosition.x, 0.5f);

  // Going back to the default state does not put the pose back: x stays at 0.5, where Move left
  // it, for as long as the animator is off.
  h.anim->SetEnabled(false);
  world.Frames(3, 0.25);
  EXPECT_FLOAT_EQ(h.go->localPosition.x, 0.5f);
  EXPECT_EQ(h.anim->CurrentStateName(), "Idle") << "back to the default state";
  EXPECT_DOUBLE_EQ(h.anim->stateTime(), 0);
  h.anim->SetEnabled(true);
  // The time shows that Idle began at 0 on enabling and that the three frames spent disabled were
  // not made up.
  world.Frame(0.25);
  EXPECT_DOUBLE_EQ(h.anim->stateTime(), 0.25);

  h.anim->SetInteger("State", 5);
  // Switching off a parent counts as switching off the animator. The parameter is read straight
  // afterwards with no frame between, so the reset has to happen inside SetActive.
  parent->SetActive(false);
  EXPECT_EQ(h.anim->GetInteger("State"), 0) << "parameters back to their defaults";
  h.anim->Play("Move");  // kept for when it wakes
  world.Frames(2, 0.25);
  EXPECT_DOUBLE_EQ(h.anim->stateTime(), 0);
  // The reset belongs to switching off, not to waking. If waking reset the state too, the Play
  // above would be lost and this would be Idle.
  parent->SetActive(true);
  EXPECT_EQ(h.anim->CurrentStateName(), "Move");
  world.Frame(0.25);
  EXPECT_DOUBLE_EQ(h.anim->stateTime(), 0.25);
}

TEST_F(AnimatorTest, TransitionsOnParametersAreCheckedEachFrame) {
  Hero h = MakeHero(scene());
  world.Frame(0.125);
  EXPECT_EQ(h.anim->GetInteger("State"), 0);
  h.anim->SetInteger("State", 1);
  EXPECT_EQ(h.anim->CurrentStateName(), "Idle") << "taken in the frame's animator pass";
  // The transition is checked before time advances, so the whole frame goes to the new state: Move
  // is already at 0.125 s.
  world.Frame(0.125);
  EXPECT_EQ(h.anim->CurrentStateName(), "Move");
  EXPECT_DOUBLE_EQ(h.anim->stateTime(), 0.125);

  h.anim->SetInteger("State", 2);  // from any state
  // "State" stays 2 throughout, so the any-state transition matches on each of the three frames.
  // Restarting each time would leave stateTime at 0.125 instead of 0.375.
  world.Frames(3, 0.125);
  EXPECT_EQ(h.anim->CurrentStateName(), "Beat");
  EXPECT_DOUBLE_EQ(h.anim->stateTime(), 0.375)
      << "an any-state transition into itself does not restart";

  // The value matches the transition to Move, but the current state is Beat, so nothing may
  // happen.
  h.anim->SetInteger("State", 1);  // only from Idle
  world.Frame(0.125);
  EXPECT_EQ(h.anim->CurrentStateName(), "Beat");

  // Put back to 0 first. Left at 1, it would match the Idle to Move transition once the one-shot
  // had led back to Idle.
  h.anim->SetInteger("State", 0);
  h.anim->Play("Once Then Idle");  // a one-shot of the looping idle clip
  // Four steps of 0.125 s make exactly the clip's 0.5 s. The state is finished but still current,
  // because transitions are checked before the step that reaches the end. The next frame's check
  // sees it finished.
  world.Frames(4, 0.125);
  EXPECT_EQ(h.anim->CurrentStateName(), "Once Then Idle");
  EXPECT_TRUE(h.anim->IsFinished());
  world.Frame(0.125);
  EXPECT_EQ(h.anim->CurrentStateName(), "Idle") << "the frame after the clip's end";

  // Emptied so that the message found below can only come from the two calls that follow.
  log().Clear();
  h.anim->SetInteger("Speed", 3);
  EXPECT_EQ(h.anim->GetInteger("Speed"), 0);
  EXPECT_TRUE(log().Contains("no parameter \"Speed\""));
}

TEST_F(AnimatorTest, EventHandlersMayPlayDestroyDeactivateOrAddComponents) {
  struct Case {
    const char* name;
    Reaction reaction;
    Strings expected;
    const char* stateAfter;
  };
  // The clip's events in order are h.1, react, h.2 and count7, all within one step. Other state,
  // destroyed or inactive: the list ends at "react". Same state: the rest follow as usual. Added
  // probe: h.1 was sent before it existed and is heard once, while "react" and everything after it
  // are heard twice. Deactivating ends in "Idle" because switching off resets the animator; a null
  // state means the object is gone.
  const Case cases[] = {
      {"plays another state: the old clip stops firing",
       Reaction::PlayOther,
       {"h.1", "react"},
       "Move"},
      {"plays the same state: carries on",
       Reaction::PlaySame,
       {"h.1", "react", "h.2", "count7"},
       "Handlers"},
      {"destroys the object", Reaction::Destroy, {"h.1", "react"}, nullptr},
      {"deactivates the object", Reaction::Deactivate, {"h.1", "react"}, "Idle"},
      {"adds a component that hears the rest",
       Reaction::AddComponent,
       {"h.1", "react", "react", "h.2", "h.2", "count7", "count7"},
       "Handlers"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Calls().clear();
    CurrentReaction() = c.reaction;
    Hero h = MakeHero(scene());
    // A Ref reads as empty once its object is destroyed, whereas h.go would be left dangling.
    Ref<GameObject> go = h.go;
    h.anim->Play("Handlers");
    world.Frame(0.3125);  // one step over every event
    EXPECT_EQ(Calls(), c.expected);
    if (!c.stateAfter) {
      EXPECT_FALSE(go) << "destroyed at the end of the frame";
      // Skips everything below, which would go through pointers to the destroyed hero.
      continue;
    }
    EXPECT_EQ(h.anim->CurrentStateName(), c.stateAfter);
    // Move's own "m0" was not in the list after the first frame. A state played from a handler
    // fires its time-0 event on the next frame, not in the rest of the current step.
    world.Frame(0.125);
    if (c.reaction == Reaction::PlayOther) {
      EXPECT_EQ(Calls().back(), "m0") << "the new state starts";
    }
    scene().Destroy(h.go);
    world.Frame(0);
  }
}

TEST_F(AnimatorTest, UiObjectsAnimateTheirRectAndNamedComponent) {
  GameObject* go = scene().CreateObject("Banner");
  auto* rect = go->AddComponent<RectTransform>();
  auto* image = go->AddComponent<Image>();
  auto* text = go->AddComponent<Text>();
  auto* anim = go->AddComponent<Animator>();
  anim->controller = Fixture("hero_ui.controller.json");
  anim->Validate();
  // Given a value unlike the 0.5 expected on the Text, so a curve written to the wrong component
  // would show.
  image->color.r = 0.25f;
  // Two frames reach 0.5 s, where the curves put the banner at x = 50 and the Text's red at 0.5.
  world.Frames(2, 0.25);
  EXPECT_FLOAT_EQ(rect->anchoredPosition.x, 50.f);
  EXPECT_FLOAT_EQ(rect->localScale.y, 1.f);
  EXPECT_FLOAT_EQ(text->color.r, 0.5f);
  EXPECT_FLOAT_EQ(image->color.r, 0.25f) << "the curve names the Text";
}

TEST_F(AnimatorTest, AssetsAreSharedAndCopiesAnimateTheirOwnChildren) {
  Hero a = MakeHero(scene());
  Hero b = MakeHero(scene());
  // Two failed loads would also compare equal, so null is ruled out first.
  ASSERT_NE(a.anim->Controller(), nullptr);
  EXPECT_EQ(a.anim->Controller(), b.anim->Controller());
  const auto* c = a.anim->Controller();
  // Sharing goes down to the clips: two states that name the same clip file hold one loaded clip,
  // even though they play it at different speeds.
  EXPECT_EQ(c->states[c->FindState("Move")].clip, c->states[c->FindState("Half Speed Move")].clip);

  Hero tmpl = MakeHero(scene(), true);
  // The copy must bind its curves to its own Arm/Hand. Keeping the template's bindings would
  // animate the template's image and leave the copy's alone.
  GameObject* copy = scene().Instantiate(*tmpl.go);
  auto* anim = copy->GetComponent<Animator>();
  EXPECT_EQ(anim->CurrentStateName(), "Idle");
  anim->Play("Move");
  world.Frame(0.25);
  EXPECT_FLOAT_EQ(copy->FindChild("Arm/Hand")->GetComponent<Image>()->color.a, 0.75f);
  EXPECT_FLOAT_EQ(tmpl.handImage->color.a, 1.f) << "the template is untouched";
  // A template is not part of the running scene, so the frame must not advance its animator.
  EXPECT_DOUBLE_EQ(tmpl.anim->stateTime(), 0);
}

TEST_F(AnimatorTest, RunnerReadsThePrivateState) {
  Hero h = MakeHero(scene());
  h.anim->Play("Move");
  world.Frame(0.25);
  // The fields are read through the component's type description, as a tool outside the class
  // would do it. "state" can be read this way but not set from a scene file. Parameters come out
  // as a bare array of values, here the single "State" at 0.
  const ComponentType& type = h.anim->Type();
  EXPECT_EQ(type.FindField("state")->write(*h.anim), Json("Move"));
  EXPECT_FALSE(type.FindField("state")->sceneSettable);
  EXPECT_EQ(type.FindField("normalizedTime")->write(*h.anim), Json(0.25f));
  EXPECT_EQ(type.FindField("parameters")->write(*h.anim), Json::array({0}));
}

class AnimatorLoadErrorTest : public AnimatorTest {
 protected:
  // A fresh folder per case: assets are cached by path.
  std::string Write(const std::string& controllerText, const std::string& clipText) {
    static std::random_device rd;
    auto dir = std::filesystem::path(world.dataDir) / ("case" + std::to_string(rd()));
    std::filesystem::create_directories(dir);
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // Validate opens the file.
    std::ofstream(dir / "c.controller.json") << controllerText;
    std::ofstream(dir / "k.clip.json") << clipText;
    return (dir / "c.controller.json").string();
  }
};

TEST_F(AnimatorLoadErrorTest, BadAssetsAreLoadErrorsNamingTheFileAndTheFault) {
  // The clip path starts with "./", so it is looked up beside the controller, in that case's own
  // folder.
  const std::string goodController = R"({"states": [{"name": "A", "clip": "./k.clip.json"}]})";
  const std::string goodClip = R"({"length": 1})";
  // The file expected in the message is the one at fault: a bad clip is reported under the clip's
  // name even though loading began at the controller.
  struct Case {
    const char* name;
    std::string controller, clip;
    const char* file;  // which file the message names
    const char* fault;
    bool missingController = false;
  };
  const Case cases[] = {
      {"missing controller", "", goodClip, "nope.controller.json", "cannot open", true},
      {"bad JSON", R"({"states": [)", goodClip, "c.controller.json", "not valid JSON"},
      {"unknown state in a transition",
       R"({"parameters": {"P": 0}, "states": [{"name": "A", "clip": "./k.clip.json"}],
           "transitions": [{"from": "A", "to": "Ghost", "parameter": "P", "equals": 1}]})",
       goodClip, "c.controller.json", "unknown state \"Ghost\""},
      {"missing clip", R"({"states": [{"name": "A", "clip": "./gone.clip.json"}]})", goodClip,
       "gone.clip.json", "cannot open"},
      {"unknown property", goodController,
       R"({"length": 1, "curves": [{"property": "position.w", "keys": [[0, 1]]}]})", "k.clip.json",
       "unknown property \"position.w\""},
      {"sprite that does not exist", goodController,
       R"({"length": 1, "curves": [{"property": "sprite", "keys": [[0, "no_such_sprite"]]}]})",
       "k.clip.json", "no sprite named \"no_such_sprite\""},
      {"curve path to no child", goodController,
       R"({"length": 1, "curves": [{"path": "Arm/Leg", "property": "rotation", "keys": [[0, 1]]}]})",
       "k.clip.json", "no child \"Arm/Leg\""},
      {"colour on an object with nothing coloured", goodController,
       R"({"length": 1, "curves": [{"path": "Badge", "property": "color.a", "keys": [[0, 1]]}]})",
       "k.clip.json", "\"Badge\" has no SpriteRenderer, Image or Text"},
      {"event op nobody has", goodController,
       R"({"length": 1, "events": [{"time": 0.5, "op": "Dance"}]})", "k.clip.json",
       "no component on \"Hero\" has that operation"},
      {"event after the end", goodController,
       R"({"length": 1, "events": [{"time": 1.5, "op": "Mark"}]})", "k.clip.json",
       "outside the clip"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = Write(c.controller, c.clip);
    // Keeps everything up to the last slash and swaps the file name, giving a path in a real
    // folder where only the file is missing.
    if (c.missingController) path = path.substr(0, path.rfind('/') + 1) + "nope.controller.json";
    // Has the children and the probe but nothing that draws. The sprite case therefore also shows
    // that a sprite's name is checked before the object is asked for a component to show it.
    GameObject* go = scene().CreateObject("Hero");
    scene().CreateObject("Hand", scene().CreateObject("Arm", go));
    scene().CreateObject("Badge", go);
    go->AddComponent<AnimEventProbe>();
    auto* anim = go->AddComponent<Animator>();
    anim->controller = path;
    try {
      anim->Validate();
      // Does not end the test, so the remaining cases still run.
      ADD_FAILURE() << "no LoadError";
    } catch (const LoadError& e) {
      std::string what = e.what();
      EXPECT_NE(what.find(c.file), std::string::npos) << what;
      EXPECT_NE(what.find(c.fault), std::string::npos) << what;
    }
    scene().Destroy(go);
    world.Frame(0);
  }
}

// A curve of one key holds its value at any time, before the key too, and
// its calm key under reduced motion; beside curves that move, and whatever
// was written to the object between frames.
TEST_F(AnimatorLoadErrorTest, OneKeyCurvesHoldTheirKeyAndTheirCalmKey) {
  GameObject* go = scene().CreateObject("Held");
  auto* anim = go->AddComponent<Animator>();
  anim->controller = Write(R"({"states": [{"name": "A", "clip": "./k.clip.json"}]})",
                           R"({"length": 1, "loop": true, "curves": [
      {"property": "position.x", "keys": [[0.5, 3]]},
      {"property": "rotation", "keys": [[0.5, 10]], "calm": [[0, 2]]},
      {"property": "scale.x", "keys": [[0, 1], [1, 3]], "calm": [[0, 1]]},
      {"property": "position.y", "keys": [[0, -0.0]]}]})");
  anim->Validate();
  struct Step {
    double dt;
    bool calm;
    float x, rotation, scaleX;
  };
  const Step steps[] = {
      {0.25, false, 3, 10, 1.5f}, {0.25, false, 3, 10, 2},    {0.25, true, 3, 2, 1},
      {0.25, true, 3, 2, 1},      {0.25, false, 3, 10, 1.5f},
  };
  for (const Step& st : steps) {
    world.runtime().accessibility.reducedMotion = st.calm;
    go->localPosition = {-7, 5, 0};
    go->localEulerAngles.z = -7;
    world.Frame(st.dt);
    EXPECT_FLOAT_EQ(go->localPosition.x, st.x) << anim->stateTime();
    EXPECT_FLOAT_EQ(go->localEulerAngles.z, st.rotation) << anim->stateTime();
    EXPECT_FLOAT_EQ(go->localScale.x, st.scaleX) << anim->stateTime();
    EXPECT_TRUE(std::signbit(go->localPosition.y)) << "-0 as its key says";
  }
}

TEST_F(AnimatorLoadErrorTest, TheSceneLoaderReportsThemWithTheObject) {
  // The controller file is good, but this object has only an Animator: no children, renderer or
  // probe. The load therefore fails when the clips are checked against the object.
  Json doc = {
      {"name", "s"},
      {"objects",
       Json::array(
           {{{"name", "Hero"},
             {"components", Json::array({{{"type", "Animator"},
                                          {"controller", Fixture("hero.controller.json")}}})}}})}};
  try {
    SceneLoader::LoadFromJson(world.runtime(), doc, "scenes/test.json");
    ADD_FAILURE() << "no LoadError";
  } catch (const LoadError& e) {
    std::string what = e.what();
    // A scene may hold many animators, so the message has to name the object as well as the asset.
    EXPECT_NE(what.find("Hero"), std::string::npos) << what;
    EXPECT_NE(what.find("fixtures/anim/"), std::string::npos) << what;
  }
}

TEST_F(AnimatorTest, AnAnimatorAddedInCodeLoadsOnFirstUseAndLogsAFailure) {
  GameObject* go = scene().CreateObject("Loose");
  auto* anim = go->AddComponent<Animator>();
  anim->controller = Fixture("missing.controller.json");
  // Nobody calls Validate here, so the load is first tried while the game runs. A throw would
  // escape from the frame or from Play; instead both return and the animator has no current state.
  world.Frame(0.1);
  anim->Play("Idle");
  EXPECT_TRUE(log().Contains("missing.controller.json")) << "logged, not thrown";
  EXPECT_EQ(anim->CurrentStateName(), "");
}

}  // namespace
}  // namespace groove

namespace groove {
namespace {

// Object-independent checks on every shipped controller and its clips; the
// checks against objects run when the scenes that use them load.
TEST(AnimatorAssetsTest, EveryShippedControllerLoads) {
  namespace fs = std::filesystem;
  AssetLibrary assets;
  fs::path root = fs::path(assets.Root()) / "anim";
  if (!fs::exists(root)) GTEST_SKIP() << "no assets/anim yet";
  int controllers = 0;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    std::string name = entry.path().filename().string();
    // 16 is the length of ".controller.json". The size is tested first because size() - 16 would
    // wrap round for a shorter name and make substr throw.
    if (name.size() < 16 || name.substr(name.size() - 16) != ".controller.json") continue;
    // Load takes paths relative to the asset root; generic_string gives forward slashes on every
    // platform.
    std::string rel = fs::relative(entry.path(), assets.Root()).generic_string();
    ++controllers;
    try {
      // The result is dropped, as only a throw matters. Each failure is recorded and the walk goes
      // on, so one run lists every bad controller.
      AnimatorController::Load(assets, rel);
    } catch (const LoadError& e) {
      ADD_FAILURE() << e.what();
    }
  }
  // Without this, a folder holding no controllers would pass unnoticed.
  EXPECT_GT(controllers, 0);
}

}  // namespace
}  // namespace groove
