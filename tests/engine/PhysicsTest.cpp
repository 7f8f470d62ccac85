// Bodies, impulses and trigger begins: once per overlap start, only with a
// body on one side, heard by both objects and by a body on a parent, and
// robust to handlers that switch things off or destroy them.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "support/TestWorld.h"

namespace groove {
namespace {

// One trigger begin as seen by one probe. The names are copied as strings, so an entry stays
// readable after a handler has destroyed the objects.
struct Heard {
  std::string self, other, otherTag, otherParent;
  bool operator==(const Heard&) const = default;
};

// One log for the whole process, shared by the probes of every world. It outlives each test, so
// whoever counts entries must clear it first.
std::vector<Heard>& Log() {
  static std::vector<Heard> log;
  return log;
}

class PhysicsProbe : public Component {
 public:
  static void Describe(Schema<PhysicsProbe>&) {}
  // Optional reaction, run after the begin has been logged. Left empty, the probe just records.
  std::function<void(PhysicsProbe&, Collider2D&)> onTrigger;
  void OnTriggerEnter2D(Collider2D& other) override {
    // Null when the other object sits at the top level; the entry then holds an empty string.
    GameObject* parent = other.otherParent();
    // Logged before the handler runs, because the handler may switch off or destroy either object
    // and the begin must be counted all the same.
    Log().push_back({gameObject().name, other.gameObject().name, other.gameObject().tag,
                     parent ? parent->name : ""});
    if (onTrigger) onTrigger(*this, other);
  }
};
GROOVE_COMPONENT(PhysicsProbe)

int CountHeard(const std::string& self) {
  int n = 0;
  // The comparison adds 1 or 0. An object with two probes counts twice for one begin, since each
  // probe writes its own entry.
  for (const Heard& h : Log()) n += h.self == self;
  return n;
}

class PhysicsTest : public ::testing::Test {
 protected:
  void SetUp() override { Log().clear(); }

  // The position is relative to the parent when one is given. The object gets a probe but no
  // collider or body, so each test chooses which sides have them.
  GameObject* Thing(const std::string& name, Vec2 at, GameObject* parent = nullptr) {
    GameObject* go = world.Create(name, parent);
    go->localPosition = at;
    go->AddComponent<PhysicsProbe>();
    return go;
  }
  static BoxCollider2D* Box(GameObject* go, Vec2 size, Vec2 offset = {}) {
    auto* b = go->AddComponent<BoxCollider2D>();
    b->size = size;
    b->offset = offset;
    return b;
  }
  static CircleCollider2D* Circle(GameObject* go, float radius, Vec2 offset = {}) {
    auto* c = go->AddComponent<CircleCollider2D>();
    c->radius = radius;
    c->offset = offset;
    return c;
  }
  static Rigidbody2D* Body(GameObject* go, Vec2 velocity = {}) {
    auto* b = go->AddComponent<Rigidbody2D>();
    b->velocity = velocity;
    return b;
  }
  // Each frame lasts exactly one fixed step, so at time scale 1 n frames give n physics steps.
  void Step(int n = 1) { world.Frames(n, Time::kFixedDeltaTime); }

  test::TestWorld world;
};

TEST_F(PhysicsTest, VelocityMovesTheBodyOncePerPhysicsStepOfScaledTime) {
  GameObject* a = world.Create("a");
  Rigidbody2D* body = Body(a, {5, 0});
  // Half of a 0.02 s step. The time is carried over, and the next 0.01 s completes the step: 5 *
  // 0.02 = 0.1.
  world.Frame(0.01);
  EXPECT_FLOAT_EQ(a->position().x, 0.f) << "no step due yet";
  world.Frame(0.01);
  EXPECT_FLOAT_EQ(a->position().x, 0.1f) << "one 0.02 s step";
  world.runtime().time.timeScale = 0;
  // A full second of real time, which at scale 0 adds nothing towards a step.
  world.Frames(10, 0.1);
  EXPECT_FLOAT_EQ(a->position().x, 0.1f) << "time scale 0 stops bodies";
  world.runtime().time.timeScale = 3;
  // 0.02 s at scale 3 is 0.06 s, or three steps of 0.1 each, taking x from 0.1 to 0.4.
  world.Frame(0.02);
  EXPECT_NEAR(a->position().x, 0.4f, 1e-5) << "three steps at time scale 3";

  // A body on a child moves in world units, whatever its parent's scale.
  world.runtime().time.timeScale = 1;
  GameObject* parent = world.Create("parent");
  parent->localScale = {2, 2, 1};
  GameObject* child = world.Create("child", parent);
  // One step is -5 * 0.02 = -0.1 in world units. Under a parent scaled by 2 that is -0.05 in local
  // units; adding -0.1 to the local position would give -0.2 in the world.
  Body(child, {0, -5});
  Step();
  EXPECT_NEAR(child->position().y, -0.1f, 1e-5);
  // Read after the child's step, which moved this body as well. Its velocity stays at 5, so only
  // the simulated flag can hold it still.
  float x = a->position().x;
  body->simulated = false;
  Step();
  EXPECT_FLOAT_EQ(a->position().x, x) << "a body that is not simulated stays put";
}

TEST_F(PhysicsTest, ImpulsesChangeVelocityAtOnceForcesOverOneStep) {
  Rigidbody2D* body = Body(world.Create("a"));
  body->mass = 2;
  // An impulse is divided by the mass at once: {4, -2} / 2 = {2, -1}, with no step needed.
  body->AddForce({4, -2}, ForceMode2D::Impulse);
  EXPECT_EQ(body->velocity, (Vec2{2, -1}));
  body->velocity = {};
  // Without a mode the push counts as a force acting for one fixed step: 4 * 0.02 / 2 = 0.04.
  body->AddForce({4, 0});
  EXPECT_FLOAT_EQ(body->velocity.x, 4 * 0.02f / 2);
  body->mass = 0;  // a massless body takes impulses as if it weighed one
  body->velocity = {};
  body->AddForce({3, 0}, ForceMode2D::Impulse);
  EXPECT_FLOAT_EQ(body->velocity.x, 3.f);
}

TEST_F(PhysicsTest, TriggerBeginsOncePerOverlapStartNotEveryStep) {
  GameObject* a = Thing("a", {-1, 0});
  Circle(a, 0.25f);
  Rigidbody2D* body = Body(a, {5, 0});  // 0.1 per step: overlaps the box for ~14 steps
  Box(Thing("b", {1, 0}), {1, 1});
  // Forty steps of 0.1 carry the circle from x = -1 to 3, clear of the box, which spans 0.5 to
  // 1.5. The overlap therefore starts and ends within this call.
  Step(40);
  EXPECT_EQ(CountHeard("a"), 1);
  EXPECT_EQ(CountHeard("b"), 1);
  body->velocity = {-5, 0};  // back through the box: a second overlap start
  Step(40);
  EXPECT_EQ(CountHeard("a"), 2);
  EXPECT_EQ(CountHeard("b"), 2);
}

TEST_F(PhysicsTest, APairNeedsABodyOnOneSideAndATrigger) {
  GameObject* a = Thing("a", {0, 0});
  Box(a, {1, 1});
  GameObject* b = Thing("b", {0.5f, 0});
  BoxCollider2D* bc = Box(b, {1, 1});
  // The boxes overlap by half their width from the start, so the missing body is the only reason
  // for silence.
  Step(3);
  EXPECT_TRUE(Log().empty()) << "no body on either side";

  // Added while the two already overlap: the pair counts as beginning at the next step, though
  // nothing has moved.
  Body(b);
  Step();
  EXPECT_EQ(Log().size(), 2u) << "a body on one side is enough, and both sides hear";

  // Two solid colliders do not report trigger begins.
  Log().clear();
  // Ten units away from a and b, so these two meet only each other. The pair a and b still
  // overlaps but has already begun, so it adds nothing to the log.
  GameObject* c = Thing("c", {10, 0});
  Box(c, {1, 1})->isTrigger = false;
  GameObject* d = Thing("d", {10.5f, 0});
  Box(d, {1, 1})->isTrigger = false;
  Body(d);
  Step();
  EXPECT_TRUE(Log().empty());
  (void)bc;
}

TEST_F(PhysicsTest, BothObjectsAndABodyOnAParentHearAndSeeTagAndParent) {
  GameObject* heroine = Thing("Heroine", {0, 0});
  heroine->tag = "Player";
  Body(heroine);
  // Feet has no body of its own and relies on the one on Heroine. Both carry a probe, so both
  // should hear the contact.
  GameObject* feet = Thing("Feet", {0, 0}, heroine);  // the collider sits on a child
  feet->tag = "Player";
  Box(feet, {1, 1});
  // Made without a probe, so Enemy shows up in the log only as a parent's name.
  GameObject* enemy = world.Create("Enemy");
  enemy->localPosition = {0.5f, 0, 0};
  GameObject* warning = Thing("Warning", {0, 0}, enemy);
  warning->tag = "Warning";
  Circle(warning, 0.5f);
  Step();
  // Three entries for one contact: the collider's object, the object holding its body, and the
  // other side. Warning is told of Feet, where the collider sits, not of Heroine.
  std::vector<Heard> want = {{"Feet", "Warning", "Warning", "Enemy"},
                             {"Heroine", "Warning", "Warning", "Enemy"},
                             {"Warning", "Feet", "Player", "Heroine"}};
  std::vector<Heard> got = Log();
  // The order in which the sides hear is not under test, so the entries are sorted by listener
  // before comparing.
  std::sort(got.begin(), got.end(), [](const Heard& x, const Heard& y) { return x.self < y.self; });
  EXPECT_EQ(got, want);
  EXPECT_EQ(feet->GetComponent<BoxCollider2D>()->attachedRigidbody(),
            heroine->GetComponent<Rigidbody2D>());

  // Two colliders of one body never report each other.
  Log().clear();
  // Overlaps Feet under the same body, and reaches the Warning circle too. The log may therefore
  // hold entries, and the loop looks only for Hand hearing Feet.
  GameObject* hand = Thing("Hand", {0.1f, 0}, heroine);
  Box(hand, {1, 1});
  Step();
  for (const Heard& h : Log()) EXPECT_FALSE(h.self == "Hand" && h.other == "Feet");
}

// Describes one collider for the table. The circle flag selects whether radius or size is used;
// the other one is ignored.
struct Shape {
  bool circle;
  float radius;  // circle
  Vec2 size;     // box
  Vec2 at, offset;
  Vec2 scale{1, 1};
};

struct OverlapCase {
  const char* what;
  Shape a, b;
  bool overlap;
};

// Takes scale before offset, the reverse of the struct's order, because more rows need a scale.
// The initializer puts them back in member order.
Shape C(float r, Vec2 at, Vec2 scale = {1, 1}, Vec2 offset = {}) {
  return {true, r, {}, at, offset, scale};
}
Shape B(Vec2 size, Vec2 at, Vec2 scale = {1, 1}, Vec2 offset = {}) {
  return {false, 0, size, at, offset, scale};
}

TEST(PhysicsGeometryTest, CircleAndBoxOverlapTable) {
  // Sums behind the close rows: centres 0.7 apart on both axes are 0.99 apart, under the radii's
  // sum of 1, while 0.72 gives 1.02. The box at 0.95 has its corner at 0.45, 0.45, about 0.64 from
  // the circle's centre and beyond its radius of 0.5; at 0.8 the distance is 0.42. A width of 1
  // scaled by 3 reaches 1.5, past the other box's edge at 1.4.
  const OverlapCase cases[] = {
      {"circles just touching", C(0.5f, {0, 0}), C(0.5f, {0.99f, 0}), true},
      {"circles apart", C(0.5f, {0, 0}), C(0.5f, {1.01f, 0}), false},
      {"circles on a diagonal, inside", C(0.5f, {0, 0}), C(0.5f, {0.7f, 0.7f}), true},
      {"circles on a diagonal, bounds overlap but circles do not", C(0.5f, {0, 0}),
       C(0.5f, {0.72f, 0.72f}), false},
      {"circle near a box corner, missing it", C(0.5f, {0, 0}), B({1, 1}, {0.95f, 0.95f}), false},
      {"circle reaching a box corner", C(0.5f, {0, 0}), B({1, 1}, {0.8f, 0.8f}), true},
      {"circle reaching a box edge", B({1, 1}, {0.99f, 0}), C(0.5f, {0, 0}), true},
      {"boxes apart", B({1, 1}, {0, 0}), B({1, 1}, {1.01f, 0}), false},
      {"boxes overlapping at a corner", B({1, 1}, {0, 0}), B({1, 1}, {0.99f, 0.99f}), true},
      {"box offset onto the other", B({1, 1}, {0, 0}, {1, 1}, {2, 0}), B({1, 1}, {2.9f, 0}), true},
      {"box without the offset misses", B({1, 1}, {0, 0}), B({1, 1}, {2.9f, 0}), false},
      {"circle grown by its scale", C(0.5f, {0, 0}, {2, 2}), C(0.5f, {1.4f, 0}), true},
      {"same circle unscaled misses", C(0.5f, {0, 0}), C(0.5f, {1.4f, 0}), false},
      {"box stretched by its scale", B({1, 1}, {0, 0}, {3, 1}), B({1, 1}, {1.9f, 0}), true},
      {"box squashed by its scale", B({1, 1}, {0, 0}, {1, 0.2f}), B({1, 1}, {0, 0.65f}), false},
  };
  for (const OverlapCase& k : cases) {
    Log().clear();
    // A new world for each row keeps earlier shapes out of the result. The log is shared between
    // worlds, hence the clear above.
    test::TestWorld world;
    auto make = [&](const char* name, const Shape& s) {
      GameObject* go = world.Create(name);
      go->localPosition = s.at;
      go->localScale = {s.scale.x, s.scale.y, 1};
      go->AddComponent<PhysicsProbe>();
      if (s.circle) {
        auto* c = go->AddComponent<CircleCollider2D>();
        c->radius = s.radius;
        c->offset = s.offset;
      } else {
        auto* b = go->AddComponent<BoxCollider2D>();
        b->size = s.size;
        b->offset = s.offset;
      }
      return go;
    };
    // One side needs a body for the pair to be checked at all. It has no velocity, so the shapes
    // are tested where the row puts them.
    make("a", k.a)->AddComponent<Rigidbody2D>();
    make("b", k.b);
    world.Frame(Time::kFixedDeltaTime);
    EXPECT_EQ(CountHeard("a") == 1 && CountHeard("b") == 1, k.overlap) << k.what;
    // Together with the check above this rules out repeated begins and a begin heard by one side
    // only.
    EXPECT_EQ(Log().size(), k.overlap ? 2u : 0u) << k.what;
  }
}

TEST_F(PhysicsTest, SwitchingOffAndOnWhileOverlappingBeginsAgain) {
  GameObject* a = Thing("a", {0, 0});
  Box(a, {1, 1});
  Body(a);
  GameObject* b = Thing("b", {0.5f, 0});
  BoxCollider2D* bc = Box(b, {1, 1});
  Step();
  ASSERT_EQ(CountHeard("a"), 1);

  // Off for a physics step, then on again.
  b->SetActive(false);
  // The step with b off must end the old contact, so that the next one with b on counts as a new
  // start.
  Step();
  b->SetActive(true);
  Step();
  EXPECT_EQ(CountHeard("a"), 2);

  // Off and on again between two steps: still a new begin.
  b->SetActive(false);
  // The overlap is the same at the step before and the step after, so comparing overlaps between
  // steps would miss this. Switching off has to end the contact by itself.
  b->SetActive(true);
  Step();
  EXPECT_EQ(CountHeard("a"), 3);

  // The same for the collider component alone.
  bc->SetEnabled(false);
  // Here the object stays active throughout, so the collider must end its contacts on its own
  // account.
  bc->SetEnabled(true);
  Step();
  EXPECT_EQ(CountHeard("a"), 4);

  // Merely staying on: nothing new.
  Step(5);
  EXPECT_EQ(CountHeard("a"), 4);
}

TEST_F(PhysicsTest, AHandlerThatSwitchesTheOtherSideOffSilencesIt) {
  GameObject* a = Thing("a", {0, 0});
  Box(a, {1, 1});
  Body(a);
  GameObject* b = Thing("b", {0.5f, 0});
  Box(b, {1, 1});
  // Whichever side hears first switches the other one off.
  bool spent = false;
  // Acts once only. Otherwise the second part, which wants both sides to hear, would have one of
  // them switched off again.
  auto switchOff = [&](PhysicsProbe&, Collider2D& other) {
    if (spent) return;
    spent = true;
    other.gameObject().SetActive(false);
  };
  a->GetComponent<PhysicsProbe>()->onTrigger = switchOff;
  b->GetComponent<PhysicsProbe>()->onTrigger = switchOff;
  // A second component on a: it must not hear anything once a is off.
  a->AddComponent<PhysicsProbe>();
  Step();
  int heardA = CountHeard("a"), heardB = CountHeard("b");
  // Two outcomes are valid because either side may hear first. If a does, both of its probes hear
  // and b stays silent, giving 2 and 0; if b does, a is off before its turn, giving 0 and 1.
  EXPECT_TRUE((heardA == 2 && heardB == 0) || (heardA == 0 && heardB == 1))
      << "a heard " << heardA << ", b heard " << heardB;

  // Back on while still overlapping: a new begin, heard by both.
  Log().clear();
  (heardA ? b : a)->SetActive(true);
  // The handler is spent by now, so a's two probes and b's single one all hear.
  Step();
  EXPECT_EQ(CountHeard("a"), 2);
  EXPECT_EQ(CountHeard("b"), 1);
}

TEST_F(PhysicsTest, ADestroyedColliderStartsNoFurtherContacts) {
  struct Case {
    const char* what;
    // Called from inside the trigger callback, so the destruction happens while physics is still
    // handing out the contact.
    std::function<void(Scene&, GameObject& mover)> destroy;
  } cases[] = {
      {"its object", [](Scene& s, GameObject& m) { s.Destroy(&m); }},
      {"the collider component",
       [](Scene& s, GameObject& m) { s.Destroy(m.GetComponent<Collider2D>()); }},
      {"its parent", [](Scene& s, GameObject& m) { s.Destroy(m.parent()); }},
  };
  for (const Case& k : cases) {
    Log().clear();
    test::TestWorld w;
    // A frame of 0.02 s then covers 0.06 s. The contacts with first and second would both fall
    // within this one frame, so the destroyed mover must drop out between steps and not merely by
    // the next frame.
    w.runtime().time.timeScale = 3;  // three steps in one frame
    GameObject* rig = w.Create("rig");
    // Placed under rig so that the last case can destroy it through its parent.
    GameObject* mover = w.Create("mover", rig);
    mover->AddComponent<PhysicsProbe>()->onTrigger = [&](PhysicsProbe& self, Collider2D&) {
      k.destroy(self.scene(), self.gameObject());
    };
    mover->AddComponent<CircleCollider2D>()->radius = 0.25f;
    mover->AddComponent<Rigidbody2D>()->velocity = {5, 0};  // 0.1 per step
    GameObject* first = w.Create("first");
    first->localPosition = {0.3f, 0, 0};
    first->AddComponent<PhysicsProbe>();
    // Spans x from 0.2 to 0.4. After step 1 the mover's centre is at 0.1 and its edge at 0.35,
    // which reaches this box but not the second.
    first->AddComponent<BoxCollider2D>()->size = {0.2f, 0.2f};  // met at step 1
    GameObject* second = w.Create("second");
    second->localPosition = {0.47f, 0, 0};
    second->AddComponent<PhysicsProbe>();
    // Starts at x = 0.42, and at step 2 the mover's edge would be at 0.45. Only a mover that is
    // already gone misses it.
    second->AddComponent<BoxCollider2D>()->size = {0.1f, 0.2f};  // met at step 2
    w.Frame(Time::kFixedDeltaTime);
    EXPECT_EQ(CountHeard("mover"), 1) << k.what;
    // The mover is first in x, so it hears first and goes; the contact had
    // begun, so the other side still hears of it.
    EXPECT_EQ(CountHeard("first"), 1) << k.what;
    // An entry here would mean that the destroyed collider took part in step 2.
    EXPECT_EQ(CountHeard("second"), 0) << k.what;
  }
}

}  // namespace
}  // namespace groove

namespace groove {
namespace {

// The broad phase (sorted strips) must find exactly the pairs that a check
// of every pair finds, whatever the sizes and wherever things sit; also at
// later steps, where it keeps the last sweep order: after a small drift (a
// few neighbours passed), after some left at one end and came back at the
// other (far movers), after everything was placed anew, and after a drift
// again (the step after a re-sort of everything sorts another way).
TEST(PhysicsBroadPhaseTest, FindsTheSamePairsAsCheckingEveryPair) {
  for (int round = 0; round < 4; ++round) {
    Log().clear();
    test::TestWorld world;
    Random rnd(static_cast<uint64_t>(round) + 1);
    std::vector<Collider2D*> all;
    for (int i = 0; i < 300; ++i) {
      GameObject* go = world.Create("t" + std::to_string(i));
      go->localPosition = {rnd.Range(-6.f, 6.f), rnd.Range(-10.f, 10.f), 0};
      go->AddComponent<PhysicsProbe>();
      if (i % 3 == 0) go->AddComponent<Rigidbody2D>();
      float big = i % 50 == 0 ? 8.f : 1.f;  // a few wide zones cross many strips
      if (i % 2 == 0) {
        auto* c = go->AddComponent<CircleCollider2D>();
        c->radius = rnd.Range(0.05f, 0.5f) * big;
        all.push_back(c);
      } else {
        auto* b = go->AddComponent<BoxCollider2D>();
        b->size = {rnd.Range(0.1f, 1.f) * big, rnd.Range(0.1f, 1.f)};
        all.push_back(b);
      }
    }
    std::set<std::pair<size_t, size_t>> before;
    for (const char* move : {"placed", "drifted", "wrapped", "placed anew", "drifted"}) {
      if (move == std::string("drifted"))
        for (Collider2D* c : all) c->gameObject().localPosition.y += rnd.Range(-0.15f, 0.15f);
      if (move == std::string("wrapped"))
        for (size_t i = 0; i < all.size(); i += 60) {
          Vec3& p = all[i]->gameObject().localPosition;
          p.y += p.y > 0 ? -20.f : 20.f;
        }
      if (move == std::string("placed anew"))
        for (Collider2D* c : all)
          c->gameObject().localPosition = {rnd.Range(-6.f, 6.f), rnd.Range(-10.f, 10.f), 0};
      std::set<std::pair<size_t, size_t>> now;
      for (size_t i = 0; i < all.size(); ++i)
        for (size_t j = i + 1; j < all.size(); ++j)
          if ((all[i]->attachedRigidbody() || all[j]->attachedRigidbody()) &&
              all[i]->Overlaps(*all[j]))
            now.insert({i, j});
      int want = 0;
      for (const auto& pair : now) want += before.count(pair) ? 0 : 1;
      Log().clear();
      world.Frame(Time::kFixedDeltaTime);
      EXPECT_EQ(static_cast<int>(Log().size()), 2 * want) << "round " << round << ", " << move;
      before = std::move(now);
    }
  }
}

}  // namespace
}  // namespace groove

namespace groove {
namespace {

TEST(PhysicsBodyTest, ACollidersBodyFollowsBodiesComingAndGoing) {
  test::TestWorld world;
  GameObject* parent = world.Create("parent");
  GameObject* child = world.Create("child", parent);
  auto* box = child->AddComponent<BoxCollider2D>();
  EXPECT_EQ(box->attachedRigidbody(), nullptr);
  auto* first = parent->AddComponent<Rigidbody2D>();
  auto* second = parent->AddComponent<Rigidbody2D>();
  // With two bodies on one object, the one added first is used.
  EXPECT_EQ(box->attachedRigidbody(), first);
  world.scene().Destroy(first);
  // The frame lets the destruction take effect before the collider is asked again.
  world.Frame();
  EXPECT_EQ(box->attachedRigidbody(), second) << "the other body takes over";
  world.scene().Destroy(second);
  world.Frame();
  EXPECT_EQ(box->attachedRigidbody(), nullptr);
  auto* own = child->AddComponent<Rigidbody2D>();
  EXPECT_EQ(box->attachedRigidbody(), own) << "a body on the collider's own object comes first";

  // In a template nothing is attached, yet the body is found.
  GameObject* tmpl = world.scene().CreateTemplate("tmpl");
  auto* tb = tmpl->AddComponent<Rigidbody2D>();
  // The part hangs under tmpl, so the search for a body has to go up through template objects.
  auto* tc = world.scene().CreateTemplate("part", tmpl)->AddComponent<CircleCollider2D>();
  EXPECT_EQ(tc->attachedRigidbody(), tb);
  GameObject* copy = world.scene().Instantiate(*tmpl);
  // The copy's collider must find the body made for the copy, not the one still in the template.
  EXPECT_EQ(copy->FindChild("part")->GetComponent<CircleCollider2D>()->attachedRigidbody(),
            copy->GetComponent<Rigidbody2D>());
}

}  // namespace
}  // namespace groove

namespace groove {
namespace {

// The order in which a step's begins are heard is part of what the game
// computes (its recordings replay it), so it is pinned here over a world
// large enough for many strips: drifting bodies that leave at one edge and
// come back at the other, colliders without a body, solid ones, wide zones
// across many strips, parented parts, starts that tie along the sweep, and
// colliders coming and going (the order is then sorted afresh). The pinned
// figures are those our sweep gave when the order was settled; a change to
// the broad phase that moves them changes what the game does.
TEST(PhysicsBroadPhaseTest, KeepsTheOrderOfBeginsInEachStep) {
  Log().clear();
  test::TestWorld world;
  Random rnd(7);
  const float halfWidth = 50, halfHeight = 80;  // about 60 strips
  std::vector<GameObject*> movers;
  auto place = [&](const std::string& name, Vec2 at) {
    GameObject* go = world.Create(name);
    go->localPosition = at;
    go->AddComponent<PhysicsProbe>();
    return go;
  };
  for (int i = 0; i < 8000; ++i) {
    GameObject* go = place("m" + std::to_string(i),
                           {rnd.Range(-halfWidth, halfWidth), rnd.Range(-halfHeight, halfHeight)});
    if (i % 7 != 0) {
      go->AddComponent<Rigidbody2D>()->velocity = {rnd.Range(-2.f, 2.f), rnd.Range(-3.f, 3.f)};
      movers.push_back(go);
    }
    float big = i % 400 == 0 ? 20.f : 1.f;
    Collider2D* c;
    if (i % 2 == 0) {
      c = go->AddComponent<CircleCollider2D>();
      static_cast<CircleCollider2D*>(c)->radius = rnd.Range(0.1f, 0.3f) * big;
    } else {
      c = go->AddComponent<BoxCollider2D>();
      static_cast<BoxCollider2D*>(c)->size = {rnd.Range(0.2f, 0.6f) * big, rnd.Range(0.2f, 0.4f)};
    }
    c->isTrigger = i % 5 != 0;
    if (i % 50 == 0) {  // a part on a child, heard by its body's object too
      GameObject* part = world.Create("p" + std::to_string(i), go);
      part->localPosition = {0.3f, 0, 0};
      part->AddComponent<PhysicsProbe>();
      part->AddComponent<BoxCollider2D>()->size = {0.3f, 0.3f};
    }
  }
  for (int i = 0; i < 400; ++i)  // a still grid: rows whose starts tie
    place("g" + std::to_string(i), {-halfWidth + 4.f * static_cast<float>(i % 20),
                                    -halfHeight + 6.f * static_cast<float>(i / 20)})
        ->AddComponent<BoxCollider2D>()
        ->size = {0.5f, 0.5f};
  uint64_t hash = 1469598103934665603ull;
  size_t begins = 0;
  for (int frame = 0; frame < 150; ++frame) {
    Log().clear();
    world.Frame(Time::kFixedDeltaTime);
    begins += Log().size();
    for (const Heard& h : Log())
      for (const std::string* s : {&h.self, &h.other})
        for (char ch : *s) hash = (hash ^ static_cast<unsigned char>(ch)) * 1099511628211ull;
    for (GameObject* go : movers) {
      if (!go) continue;
      Vec3& p = go->localPosition;
      if (p.x > halfWidth) p.x -= 2 * halfWidth;
      if (p.x < -halfWidth) p.x += 2 * halfWidth;
      if (p.y > halfHeight) p.y -= 2 * halfHeight;
      if (p.y < -halfHeight) p.y += 2 * halfHeight;
    }
    if (frame == 60)  // some go, others come: the set of colliders changes
      for (int i = 0; i < 20; ++i) {
        world.scene().Destroy(movers[static_cast<size_t>(i) * 31]);
        movers[static_cast<size_t>(i) * 31] = nullptr;
        place("n" + std::to_string(i), {rnd.Range(-halfWidth, halfWidth), 0})
            ->AddComponent<CircleCollider2D>()
            ->radius = 0.4f;
      }
  }
  EXPECT_EQ(begins, 30780u);
  EXPECT_EQ(hash, 0x2496ed5da586f3eaull) << "the begins came in another order";
}

}  // namespace
}  // namespace groove
