// Lifecycle corners beyond the basic order: the whole frame order in one
// frame, copies made inside templates, moving under an inactive parent, and
// destroying a single component.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "support/TestWorld.h"

namespace groove {
namespace {

std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

class RuleProbe : public Component {
 public:
  static void Describe(Schema<RuleProbe>& s) { s.Field("label", &RuleProbe::label); }
  std::string label = "p";
  bool destroySelfInUpdate = false;
  void Note(const char* what) { Calls().push_back(label + "." + what); }
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override {
    Note("Update");
    if (destroySelfInUpdate) scene().Destroy(&gameObject());
  }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void OnTriggerEnter2D(Collider2D&) override { Note("Trigger"); }
  void OnBecameInvisible() override { Note("Invisible"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
};
GROOVE_COMPONENT(RuleProbe)

class LifecycleRulesTest : public ::testing::Test {
 protected:
  void SetUp() override { Calls().clear(); }
  test::TestWorld world;
};

TEST_F(LifecycleRulesTest, OneFrameRunsThePhasesInTheDocumentedOrder) {
  world.Create("Main Camera")->AddComponent<Camera>();
  // A sprite inside the view that a body carries out of it in one step.
  GameObject* go = world.Create("mover");
  auto* sr = go->AddComponent<SpriteRenderer>();
  sr->size = {1, 1};
  sr->sprite.SetName("any");  // sizes come from `size`; the name only has to be set
  go->AddComponent<BoxCollider2D>();
  go->AddComponent<Rigidbody2D>();
  GameObject* zone = world.Create("zone");
  zone->localPosition = {0, 100, 0};
  zone->AddComponent<BoxCollider2D>()->size = {1, 1};
  world.Frame(0.0);  // sees the sprite once, starts nothing physical
  auto* probe = go->AddComponent<RuleProbe>();
  world.Frame(0.0);  // Start
  Calls().clear();
  probe->destroySelfInUpdate = true;
  go->GetComponent<Rigidbody2D>()->velocity = {0, 100 / 0.02f};  // into the zone, out of view
  world.Frame(0.02);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"p.FixedUpdate", "p.Trigger", "p.Update",
                                               "p.Invisible", "p.OnDisable", "p.OnDestroy"}));
}

TEST_F(LifecycleRulesTest, ACopyPlacedInsideATemplateStaysPartOfIt) {
  GameObject* enemy = world.scene().CreateTemplate("enemy");
  GameObject* spark = world.scene().CreateTemplate("spark");
  spark->AddComponent<RuleProbe>()->label = "spark";
  GameObject* inner = world.scene().Instantiate(*spark, enemy);
  GameObject* placed = world.scene().Instantiate(*spark, Vec3{1, 2, 0}, 0, enemy);
  EXPECT_TRUE(inner->IsTemplate());
  EXPECT_TRUE(placed->IsTemplate());
  world.Frames(2);
  EXPECT_TRUE(Calls().empty()) << "nothing inside a template runs";
  EXPECT_EQ(world.scene().Find("spark"), nullptr);

  GameObject* copy = world.scene().Instantiate(*enemy);
  EXPECT_FALSE(copy->IsTemplate());
  ASSERT_EQ(copy->children().size(), 2u);
  EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "spark.Awake"), 2)
      << "the copy's sparks wake with it";
}

TEST_F(LifecycleRulesTest, ATemplateCopiedIntoItselfHoldsOneCopyOfItsOldSelf) {
  // Into the template itself and into one of its children: each copy is of
  // the tree as it was, and a live copy of the whole has both inside.
  GameObject* enemy = world.scene().CreateTemplate("enemy");
  GameObject* zone = world.scene().CreateTemplate("zone", enemy);
  zone->AddComponent<RuleProbe>()->label = "zone";
  GameObject* self = world.scene().Instantiate(*enemy, enemy);
  ASSERT_EQ(enemy->children().size(), 2u);
  EXPECT_EQ(self->children().size(), 1u) << "the copy holds the zone only";
  EXPECT_TRUE(self->IsTemplate());
  GameObject* deep = world.scene().Instantiate(*enemy, zone);
  EXPECT_EQ(deep->children().size(), 2u) << "zone and the first copy, as they were";
  EXPECT_EQ(deep->children()[0]->children().size(), 0u);

  EXPECT_FALSE(world.scene().Instantiate(*enemy)->IsTemplate());
  world.Frame();
  EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "zone.Awake"), 4)
      << "the copy's own zone, the one in its self-copy, and two in the copy under its zone";
}

TEST_F(LifecycleRulesTest, MovingUnderAnInactiveParentSwitchesOffAndBackOn) {
  GameObject* hidden = world.Create("hidden");
  hidden->SetActive(false);
  GameObject* shown = world.Create("shown");
  GameObject* go = world.Create("go");
  go->AddComponent<RuleProbe>();
  world.Frame();
  Calls().clear();
  go->SetParent(hidden);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"p.OnDisable"}));
  go->SetParent(shown);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"p.OnDisable", "p.OnEnable"}));

  // An object first created under an inactive parent wakes when moved out.
  GameObject* late = world.Create("late", hidden);
  late->AddComponent<RuleProbe>()->label = "late";
  Calls().clear();
  late->SetParent(nullptr);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
}

TEST_F(LifecycleRulesTest, DestroyingOneComponentLeavesTheObjectAndItsOtherComponents) {
  GameObject* go = world.Create("go");
  auto* a = go->AddComponent<RuleProbe>();
  a->label = "a";
  auto* b = go->AddComponent<RuleProbe>();
  b->label = "b";
  auto* box = go->AddComponent<BoxCollider2D>();
  Ref<RuleProbe> ra = a;
  Ref<BoxCollider2D> rbox = box;
  world.Frame();
  Calls().clear();
  world.scene().Destroy(a);
  world.scene().Destroy(box);
  world.scene().Destroy(a);  // twice is harmless
  world.Frame(0.0);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"b.Update", "a.OnDisable", "a.OnDestroy"}))
      << "a destroyed component gets no more frame calls, then goes at the end of the frame";
  EXPECT_FALSE(ra);
  EXPECT_FALSE(rbox);
  EXPECT_EQ(go->components().size(), 1u);
  EXPECT_TRUE(world.scene().colliders.empty()) << "the collider left the physics list";
  Calls().clear();
  world.Frame(0.0);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"b.Update"}));
}

// Activity in the hierarchy and a queued destroy are kept between changes:
// after each change here, every object answers as a walk up its parents
// does. A kept copy of a template comes back as its template says, whatever
// it was before.
TEST_F(LifecycleRulesTest, ActivityInTheHierarchyFollowsEveryChange) {
  Scene& scene = world.scene();
  GameObject* a = world.Create("a");
  GameObject* b = world.Create("b", a);
  GameObject* c = world.Create("c", b);
  GameObject* other = world.Create("other");
  GameObject* tpl = scene.CreateTemplate("tpl");
  GameObject* tplChild = scene.CreateTemplate("tplChild", tpl);
  GameObject* copy = nullptr;
  auto expectWalk = [&](const char* when) {
    for (const auto& o : scene.Objects()) {
      bool active = true, queued = false;
      for (const GameObject* p = o.get(); p; p = p->parent()) {
        active = active && p->activeSelf();
        queued = queued || p->destroyQueuedSelf();
      }
      EXPECT_EQ(o->activeInHierarchy(), active) << when << ": " << o->name;
      EXPECT_EQ(o->IsDestroyQueued(), queued) << when << ": " << o->name;
      EXPECT_EQ(o->LiveInHierarchy(), active && !queued) << when << ": " << o->name;
    }
  };
  const std::vector<std::pair<const char*, std::function<void()>>> steps = {
      {"asked once", [] {}},
      {"the root off", [&] { a->SetActive(false); }},
      {"the root on", [&] { a->SetActive(true); }},
      {"the middle off", [&] { b->SetActive(false); }},
      {"the leaf moved out", [&] { c->SetParent(other); }},
      {"moved under the switched-off one", [&] { other->SetParent(b); }},
      {"the middle on", [&] { b->SetActive(true); }},
      {"a copy made under the leaf", [&] { copy = scene.Instantiate(*tpl, c); }},
      {"the leaf off", [&] { c->SetActive(false); }},
      {"the copy's child off, the copy queued",
       [&] {
         copy->children()[0]->SetActive(false);
         scene.Destroy(copy);
       }},
      {"the copy destroyed and kept", [&] { world.Frame(); }},
      {"a copy made again, as a root", [&] { copy = scene.Instantiate(*tpl); }},
      {"the template's child off, a copy made inside the template",
       [&] {
         tplChild->SetActive(false);
         scene.Instantiate(*tpl, tpl);
       }},
      {"a copy of the template made under the middle", [&] { scene.Instantiate(*tpl, b); }},
      {"the middle queued", [&] { scene.Destroy(b); }},
      {"the switched-off one moved out of the queued middle", [&] { other->SetParent(nullptr); }},
      {"the middle destroyed", [&] { world.Frame(); }},
  };
  for (const auto& [when, step] : steps) {
    step();
    expectWalk(when);
  }
}

}  // namespace
}  // namespace groove
