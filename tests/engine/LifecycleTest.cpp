// Object model, lifecycle order, frame order, deferred destroy, handles and
// template instantiation.
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "support/TestWorld.h"

namespace groove {
namespace {

// One list shared by the probes in this file. It is a function static because components have no
// link back to the test that reads it.
std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

// Writes each callback into Calls() as "label.Callback". The label is read at the time of the
// call, so changing it after AddComponent affects later entries but not the Awake already noted.
class Probe : public Component {
 public:
  // The instantiation test depends on these three fields: the copy must carry over the label and
  // both references.
  static void Describe(Schema<Probe>& s) {
    s.Field("label", &Probe::label).Field("target", &Probe::target).Field("peer", &Probe::peer);
  }
  std::string label = "p";
  Ref<GameObject> target;
  Ref<Probe> peer;
  void Note(const char* what) { Calls().push_back(label + "." + what); }
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnTriggerEnter2D(Collider2D&) override { Note("Trigger"); }
};
GROOVE_COMPONENT(Probe)

class LifecycleTest : public ::testing::Test {
 protected:
  // The list is static and outlives each test, so entries from the previous test must be dropped
  // here.
  void SetUp() override { Calls().clear(); }
  test::TestWorld world;
};

TEST_F(LifecycleTest, AwakeAndEnableAtOnceStartBeforeFirstUpdate) {
  GameObject* go = world.Create("a");
  go->AddComponent<Probe>();
  EXPECT_EQ(Calls(), (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
  world.Frame(0.02);  // one physics step is due, but FixedUpdate waits for Start
  EXPECT_EQ(Calls(), (std::vector<std::string>{"p.Awake", "p.OnEnable", "p.Start", "p.Update"}));
}

TEST_F(LifecycleTest, FrameOrderAndFixedStepsFollowScaledTime) {
  GameObject* go = world.Create("a");
  go->AddComponent<Probe>();
  world.Frame(0.02);  // Start, then Update; the fixed step ran before Start
  Calls().clear();
  // A physics step is 0.02 s, so 0.04 s at time scale 1 owes two FixedUpdates, both made before
  // the single Update.
  world.Frame(0.04);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"p.FixedUpdate", "p.FixedUpdate", "p.Update"}));
  Calls().clear();
  world.runtime().time.timeScale = 0;
  world.Frame(0.1);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"p.Update"})) << "time scale 0 stops physics";
  Calls().clear();
  world.runtime().time.timeScale = 3;
  // Steps are counted in scaled time: 0.02 s at scale 3 is 0.06 s, which is three steps.
  world.Frame(0.02);
  EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "p.FixedUpdate"), 3);
}

TEST_F(LifecycleTest, InactiveObjectsAndDisabledComponentsGetNoFrameCalls) {
  GameObject* parent = world.Create("parent");
  GameObject* child = world.Create("child", parent);
  parent->SetActive(false);
  // The child is active itself; its parent being off is enough to hold back Awake.
  Probe* p = child->AddComponent<Probe>();
  EXPECT_TRUE(Calls().empty()) << "no Awake while inactive in hierarchy";
  world.Frames(2);
  EXPECT_TRUE(Calls().empty());
  parent->SetActive(true);
  // Switching the parent on wakes the child's component inside SetActive, with no frame in
  // between.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
  parent->SetActive(false);
  parent->SetActive(true);
  EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "p.Awake"), 1) << "Awake only once";
  EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "p.OnEnable"), 2);
  p->SetEnabled(false);
  // Cleared after SetEnabled, so whatever the switch itself noted is left out and the frames alone
  // are judged.
  Calls().clear();
  world.Frames(2);
  EXPECT_TRUE(Calls().empty());
}

TEST_F(LifecycleTest, DestroyIsDeferredAndHandlesReadNullAfter) {
  GameObject* go = world.Create("a");
  Probe* p = go->AddComponent<Probe>();
  Ref<GameObject> ref = go;
  Ref<Probe> pref = p;
  // This frame gets Start out of the way. A component that has not started gets no FixedUpdate,
  // and the list expected below includes one.
  world.Frame();
  Calls().clear();
  world.scene().Destroy(go);
  world.scene().Destroy(go);  // twice is harmless
  EXPECT_TRUE(ref) << "still there until the end of the frame";
  world.Frame();
  // An object queued between frames still gets that frame's FixedUpdate and Update, and is removed
  // at its end. Destroying a single component behaves differently: LifecycleRulesTest expects no
  // further Update for it.
  EXPECT_EQ(Calls(),
            (std::vector<std::string>{"p.FixedUpdate", "p.Update", "p.OnDisable", "p.OnDestroy"}));
  EXPECT_FALSE(ref);
  EXPECT_FALSE(pref);
  EXPECT_EQ(world.scene().Find("a"), nullptr);
  world.scene().Destroy(ref.get());  // null: harmless
  world.Frame();
}

TEST_F(LifecycleTest, DestroyingAParentTakesItsChildrenAndQueuedChildIsHarmless) {
  GameObject* parent = world.Create("parent");
  GameObject* child = world.Create("child", parent);
  Ref<GameObject> c = child;
  // The child is queued before its parent, so the queue holds an object that also goes away as
  // part of the parent's tree. Handling both entries must leave zero objects.
  world.scene().Destroy(child);
  world.scene().Destroy(parent);
  world.Frame();
  EXPECT_FALSE(c);
  EXPECT_EQ(world.scene().ObjectCount(), 0u);
}

TEST_F(LifecycleTest, InstantiatedCopyRefersIntoItselfAndStartsBeforeItsFirstUpdate) {
  GameObject* tmpl = world.scene().CreateTemplate("enemy");
  GameObject* warning = world.scene().CreateTemplate("Warning", tmpl);
  GameObject* outside = world.Create("outside");
  Probe* tp = tmpl->AddComponent<Probe>();
  // The references cover the directions a copy has to handle: root to child here, child back to
  // root through wp->peer, and child to an object outside the template through wp->target. The
  // first two must be redirected into the copy and the third kept.
  tp->target = warning;
  tp->peer = nullptr;
  Probe* wp = warning->AddComponent<Probe>();
  wp->label = "w";
  wp->peer = tp;
  wp->target = outside;
  EXPECT_TRUE(Calls().empty()) << "templates never run";
  world.Frame();
  EXPECT_TRUE(Calls().empty());

  GameObject* copy = world.scene().Instantiate(*tmpl, Vec3{1, -7.2f, 0});
  Probe* cp = copy->GetComponent<Probe>();
  GameObject* cw = copy->FindChild("Warning");
  ASSERT_NE(cw, nullptr);
  EXPECT_EQ(cp->target.get(), cw) << "reference inside the template points into the copy";
  EXPECT_EQ(cw->GetComponent<Probe>()->peer.get(), cp);
  EXPECT_EQ(cw->GetComponent<Probe>()->target.get(), outside) << "outside references stay";
  EXPECT_EQ(copy->position(), (Vec3{1, -7.2f, 0}));
  // The position argument moves the copy's root. The child has no offset of its own, so its world
  // position comes out the same.
  EXPECT_EQ(cw->position(), (Vec3{1, -7.2f, 0}));
  // Waking goes from parent to child, with Awake and OnEnable finished for one component before
  // the next begins. It happens inside Instantiate, as no frame has run since.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"p.Awake", "p.OnEnable", "w.Awake", "w.OnEnable"}));
  EXPECT_EQ(world.scene().Find("enemy"), copy) << "finds the copy, never the template";
}

// A component that creates another during Update: the new one starts next
// frame, before its first Update, and nothing walks a list that grows.
class Spawner : public Component {
 public:
  static void Describe(Schema<Spawner>&) {}
  void Update() override {
    // Without this guard each frame would spawn another object, and the second frame's list would
    // also hold that object's Awake and OnEnable.
    if (!done) {
      done = true;
      auto* go = scene().CreateObject("spawned");
      go->AddComponent<Probe>()->label = "s";
    }
  }
  bool done = false;
};
GROOVE_COMPONENT(Spawner)

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateStartsNextFrame) {
  world.Create("spawner")->AddComponent<Spawner>();
  world.Frame();
  // Awake ran inside AddComponent, before the label was set.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
  Calls().clear();
  world.Frame();
  EXPECT_EQ(Calls(), (std::vector<std::string>{"s.Start", "s.Update"}));
}

TEST(TimeTest, DeltaTimeIsCappedAndScaledUnscaledIgnoresScale) {
  test::TestWorld world;
  Time& t = world.runtime().time;
  t.timeScale = 2;
  // The cap comes before the scale: 1 s is cut to 1/3 s, then doubled to 2/3 s. Capping after
  // scaling would leave deltaTime at 1/3 s.
  world.Frame(1.0);
  EXPECT_FLOAT_EQ(t.unscaledDeltaTime, 1.f / 3.f);
  EXPECT_FLOAT_EQ(t.deltaTime, 2.f / 3.f);
  t.timeScale = 0;
  world.Frame(1.0 / 60);
  EXPECT_FLOAT_EQ(t.deltaTime, 0.f);
  EXPECT_FLOAT_EQ(t.unscaledDeltaTime, 1.f / 60);
}

TEST(TimeTest, AScaleOutOfBoundsIsBroughtBackWithALogLine) {
  // Scales that would overflow the step count or never empty the
  // accumulator: the frame runs at the bound, and the log says so.
  struct Case {
    float scale, kept;
  } cases[] = {{1e9f, Time::kMaximumTimeScale},
               {std::numeric_limits<float>::infinity(), Time::kMaximumTimeScale},
               {std::numeric_limits<float>::quiet_NaN(), 0.f},
               {-5.f, 0.f}};
  for (const Case& c : cases) {
    test::TestWorld world;
    Time& t = world.runtime().time;
    t.timeScale = c.scale;
    world.Frame(1.0);
    EXPECT_EQ(t.timeScale, c.kept) << c.scale;
    EXPECT_FLOAT_EQ(t.deltaTime, c.kept / 3.f) << c.scale;
    int lines = 0;
    for (std::string_view line : world.runtime().log.Lines())
      lines += line.find("Time: a time scale of") == 0;
    EXPECT_EQ(lines, 1) << c.scale;
  }
  test::TestWorld world;
  world.runtime().time.SetTimeScale(Time::kMaximumTimeScale, &world.runtime().log);
  world.Frame(1.0);
  EXPECT_EQ(world.runtime().time.timeScale, Time::kMaximumTimeScale);
  EXPECT_FALSE(world.runtime().log.Contains("Time: a time scale of"))
      << "the bound itself is a scale like any other";
}

TEST(RandomTest, QueuedUnitDrawsGiveExactValues) {
  Random r(1);
  struct Case {
    double u;
    int a, b, want;
  } cases[] = {{0.0, 0, 5, 0}, {0.999, 0, 5, 4}, {1.0, 0, 5, 4}, {0.5, 1, 5, 3}, {0.2, -3, 3, -2}};
  for (const Case& c : cases) {
    r.Queue(c.u);
    EXPECT_EQ(r.Range(c.a, c.b), c.want) << c.u;
  }
  r.Queue(1.0);
  EXPECT_FLOAT_EQ(r.Range(2.f, 4.f), 4.f) << "float draws include the upper bound";
  // A quarter of the way from 2 to 4 is 2 + 0.25 * 2 = 2.5.
  r.Queue(0.25);
  EXPECT_FLOAT_EQ(r.Range(2.f, 4.f), 2.5f);
  Random a(7), b(7);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(a.Range(0, 1000), b.Range(0, 1000)) << "seedable";
}

}  // namespace
}  // namespace groove
