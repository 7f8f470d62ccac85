// Copies of a template are made in the memory of destroyed copies: the
// game sees the same thing as a fresh copy (the template's values, the whole
// lifecycle again, references inside the copy remapped), handles to the old
// copy read null, and a copy whose shape changed is never kept.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "support/TestWorld.h"

namespace groove {
namespace {

std::vector<std::string>& SpareCalls() {
  static std::vector<std::string> calls;
  return calls;
}

class SpareProbe : public Component {
 public:
  static void Describe(Schema<SpareProbe>& s) {
    s.Field("count", &SpareProbe::count).Field("partner", &SpareProbe::partner);
  }
  int count = 0;
  std::vector<int> history;  // grows during a life; a new copy starts empty
  Ref<GameObject> partner;   // a child of the same copy
  void Awake() override { SpareCalls().push_back("Awake"); }
  void OnEnable() override { SpareCalls().push_back("OnEnable"); }
  void Start() override { SpareCalls().push_back("Start"); }
  void Update() override {
    ++count;
    history.push_back(count);
  }
  void OnDestroy() override { SpareCalls().push_back("OnDestroy"); }
};
GROOVE_COMPONENT(SpareProbe)

class TemplateSparesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SpareCalls().clear();
    tmpl = world.scene().CreateTemplate("Coin");
    tmpl->tag = "Coin";
    probe = tmpl->AddComponent<SpareProbe>();
    probe->count = 7;
    GameObject* child = world.scene().CreateTemplate("Shine", tmpl);
    child->localPosition = {0, 1, 0};
    probe->partner = child;
  }
  test::TestWorld world;
  GameObject* tmpl = nullptr;
  SpareProbe* probe = nullptr;
};

TEST_F(TemplateSparesTest, ADestroyedCopyIsMadeAgainAsIfNew) {
  Scene& scene = world.scene();
  GameObject* first = scene.Instantiate(*tmpl, Vec3{2, 0, 0});
  auto* p1 = first->GetComponent<SpareProbe>();
  Ref<GameObject> oldObject(first);
  Ref<SpareProbe> oldProbe(p1);
  Ref<GameObject> oldChild(first->children()[0]);
  world.Frames(5);
  EXPECT_EQ(p1->count, 12);
  first->name = "renamed";
  first->localScale = {3, 3, 3};
  first->children()[0]->localPosition = {5, 5, 0};
  scene.Destroy(first);
  world.Frame();
  EXPECT_EQ(oldObject.get(), nullptr);
  EXPECT_EQ(oldProbe.get(), nullptr);
  EXPECT_EQ(oldChild.get(), nullptr);

  SpareCalls().clear();
  GameObject* second = scene.Instantiate(*tmpl, Vec3{-1, 0, 0});
  EXPECT_EQ(second, first);             // the same memory...
  EXPECT_EQ(oldObject.get(), nullptr);  // ...but not the same thing
  EXPECT_EQ(oldProbe.get(), nullptr);
  auto* p2 = second->GetComponent<SpareProbe>();
  EXPECT_EQ(p2->count, 7);
  EXPECT_TRUE(p2->history.empty());
  EXPECT_EQ(second->name, "Coin");
  EXPECT_EQ(second->tag, "Coin");
  EXPECT_FLOAT_EQ(second->localScale.x, 1);
  EXPECT_FLOAT_EQ(second->position().x, -1);
  ASSERT_EQ(second->children().size(), 1u);
  EXPECT_FLOAT_EQ(second->children()[0]->localPosition.y, 1);
  EXPECT_EQ(p2->partner.get(), second->children()[0]);  // into the copy, not the template
  EXPECT_EQ(SpareCalls(), (std::vector<std::string>{"Awake", "OnEnable"}));
  world.Frame();
  EXPECT_EQ(SpareCalls().back(), "Start");
  EXPECT_EQ(p2->count, 8);
  EXPECT_EQ(scene.CountWithTag("Coin"), 1u);
}

TEST_F(TemplateSparesTest, ACopyThatChangedShapeIsNotKept) {
  Scene& scene = world.scene();
  GameObject* a = scene.Instantiate(*tmpl);
  scene.Destroy(a->children()[0]);  // lost a child
  world.Frame();
  scene.Destroy(a);
  GameObject* b = scene.Instantiate(*tmpl);
  b->AddComponent<SpareProbe>();  // gained a component
  world.Frame();
  scene.Destroy(b);
  world.Frame();
  GameObject* c = scene.Instantiate(*tmpl);
  EXPECT_NE(c, a);
  EXPECT_NE(c, b);
  ASSERT_EQ(c->children().size(), 1u);
  EXPECT_EQ(c->components().size(), 1u);
  EXPECT_EQ(c->GetComponent<SpareProbe>()->partner.get(), c->children()[0]);
}

TEST_F(TemplateSparesTest, ATemplateThatGrewDropsItsKeptCopies) {
  Scene& scene = world.scene();
  GameObject* a = scene.Instantiate(*tmpl);
  scene.Destroy(a);
  world.Frame();
  GameObject* sparkle = scene.CreateTemplate("Sparkle");
  scene.Instantiate(*sparkle, tmpl);  // a copy inside the template: one more child
  GameObject* b = scene.Instantiate(*tmpl);
  EXPECT_NE(b, a);
  ASSERT_EQ(b->children().size(), 2u);
  EXPECT_EQ(b->children()[1]->name, "Sparkle");
}

}  // namespace
}  // namespace groove
