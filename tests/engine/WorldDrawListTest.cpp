// The world renderers' share of the frame against plain code working it out
// again from the scene as it stands after the frame: a busy scene of roots
// and turned, scaled and mirrored chains, sorting orders and sprites that
// change, objects and renderers switched off and on, handlers that move or
// destroy their object as it leaves the view, renderers drawn over the
// canvases and a sprite the UI layout places. After every frame the world
// items of the draw list must be exactly (bits) what the plain code gives,
// every renderer's isVisible what its bounds say, and OnBecameInvisible
// must have come exactly to those that were seen and left.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine/core/AssetLibrary.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "run/GameSceneRig.h"
#include "support/TestWorld.h"

namespace groove {
namespace {

// Counts OnBecameInvisible per renderer (by its serial, which outlives it);
// some move their object further out, some destroy it.
class LeaveProbe : public Component {
 public:
  static void Describe(Schema<LeaveProbe>&) {}
  std::map<uint32_t, int>* left = nullptr;
  int action = 0;  // 0 nothing, 1 move further out (a root), 2 destroy the object
  void OnBecameInvisible() override {
    if (auto* r = gameObject().GetComponent<SpriteRenderer>()) ++(*left)[r->serial];
    // A root's x is its world x: 40 on from the view's width keeps it out.
    if (action == 1 && !gameObject().parent()) gameObject().localPosition.x += 40;
    if (action == 2) scene().Destroy(&gameObject());
  }
};
GROOVE_COMPONENT(LeaveProbe)

// Moves its object in Update, round a closed field wider than the view.
class Roamer : public Component {
 public:
  static void Describe(Schema<Roamer>&) {}
  Vec2 velocity;
  float spin = 0;
  void Update() override {
    GameObject& go = gameObject();
    go.localPosition.x += velocity.x * time().deltaTime;
    go.localPosition.y += velocity.y * time().deltaTime;
    go.localEulerAngles.z += spin * time().deltaTime;
    if (go.localPosition.x > 9) go.localPosition.x -= 18;
    if (go.localPosition.x < -9) go.localPosition.x += 18;
    if (go.localPosition.y > 13) go.localPosition.y -= 26;
    if (go.localPosition.y < -13) go.localPosition.y += 26;
  }
};
GROOVE_COMPONENT(Roamer)

bool SameBits(const DrawItem& a, const DrawItem& b) {
  auto same = [](const auto& x, const auto& y) { return std::memcmp(&x, &y, sizeof x) == 0; };
  return a.kind == b.kind && a.sprite == b.sprite && same(a.position, b.position) &&
         same(a.size, b.size) && same(a.pivot, b.pivot) && same(a.rotation, b.rotation) &&
         a.flipX == b.flipX && a.flipY == b.flipY && same(a.color, b.color);
}

bool Live(const Renderer& r) {
  return r.enabled() && r.gameObject().activeInHierarchy();
}

// The sprite's world circle, from the object's own world transform.
bool PlainBounds(AssetLibrary& assets, const SpriteRenderer& r, Vec2& min, Vec2& max) {
  if (r.sprite.empty()) return false;
  const SpriteInfo& info = assets.Info(r.sprite);
  const Vec2 sz = (r.size.x != 0 || r.size.y != 0) ? r.size : info.size;
  const Vec3 sc = r.gameObject().lossyScale();
  const Vec2 c = r.gameObject().position().xy();
  const float w = std::fabs(sz.x * sc.x), h = std::fabs(sz.y * sc.y);
  const float rad = std::sqrt(w * w + h * h) * (0.5f + std::max(std::fabs(info.pivot.x - 0.5f),
                                                                std::fabs(info.pivot.y - 0.5f)));
  min = {c.x - rad, c.y - rad};
  max = {c.x + rad, c.y + rad};
  return true;
}

// The world items below the canvases (over: from kOverCanvasesOrder up),
// renderer by renderer in sorting order, ties in creation order.
std::vector<DrawItem> PlainItems(Scene& scene, AssetLibrary& assets, bool over) {
  std::vector<SpriteRenderer*> sorted;
  for (Renderer* r : scene.renderers)
    if ((r->sortingOrder >= Renderer::kOverCanvasesOrder) == over)
      sorted.push_back(static_cast<SpriteRenderer*>(r));
  std::sort(sorted.begin(), sorted.end(), [](const Renderer* a, const Renderer* b) {
    return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder
                                              : a->serial < b->serial;
  });
  const Camera::ScreenMapping screen = scene.mainCamera->Mapping();
  std::vector<DrawItem> items;
  for (const SpriteRenderer* r : sorted) {
    if (!Live(*r) || r->sprite.empty() || r->color.a <= 0) continue;
    const SpriteInfo& info = assets.Info(r->sprite);
    const GameObject& go = r->gameObject();
    const Vec2 sz = (r->size.x != 0 || r->size.y != 0) ? r->size : info.size;
    const Vec3 sc = go.lossyScale();
    const Vec3 at = screen.ToScreen(go.position());
    DrawItem d;
    d.sprite = &r->sprite.name;
    d.size = {std::fabs(sz.x * sc.x) * screen.pixelsPerUnit,
              std::fabs(sz.y * sc.y) * screen.pixelsPerUnit};
    d.pivot = info.pivot;
    d.position = {at.x - d.pivot.x * d.size.x, at.y - d.pivot.y * d.size.y};
    d.rotation = go.rotation();
    d.flipX = r->flipX != (sc.x < 0);
    d.flipY = r->flipY != (sc.y < 0);
    d.color = r->color;
    items.push_back(d);
  }
  return items;
}

// Checks the frame just run; `seen` holds each renderer's isVisible from the
// frame before (updated here), `left` the leaving counts so far.
struct PlainCheck {
  std::map<uint32_t, bool> seen;
  std::map<uint32_t, int> expectedLeft;
  size_t under = 0, over = 0;  // world items of the last frame, below and over the canvases

  void After(Runtime& runtime, const std::map<uint32_t, int>& left, const std::string& when) {
    Scene& scene = *runtime.scene();
    AssetLibrary& assets = runtime.assets();
    const std::vector<DrawItem> below = PlainItems(scene, assets, false);
    const std::vector<DrawItem> above = PlainItems(scene, assets, true);
    const auto& items = runtime.drawList().items;
    ASSERT_GE(items.size(), below.size() + above.size()) << when;
    for (size_t i = 0; i < below.size(); ++i)
      ASSERT_TRUE(SameBits(items[i], below[i])) << when << ": item " << i;
    const size_t tail = items.size() - above.size();
    for (size_t i = 0; i < above.size(); ++i)
      ASSERT_TRUE(SameBits(items[tail + i], above[i])) << when << ": item over canvases " << i;
    under = below.size();
    over = above.size();

    Vec2 vmin, vmax;
    scene.mainCamera->ViewBounds(vmin, vmax);
    std::map<uint32_t, bool> now;
    for (Renderer* r : scene.renderers) {
      Vec2 mn, mx;
      const bool inside = Live(*r) &&
                          PlainBounds(assets, *static_cast<SpriteRenderer*>(r), mn, mx) &&
                          !(mx.x < vmin.x || mn.x > vmax.x || mx.y < vmin.y || mn.y > vmax.y);
      ASSERT_EQ(r->isVisible, inside)
          << when << ": renderer " << r->serial << " of " << r->gameObject().name << " at "
          << r->gameObject().position().x << "," << r->gameObject().position().y << " bounds "
          << mn.x << "," << mn.y << " " << mx.x << "," << mx.y;
      if (seen[r->serial] && !inside && Live(*r)) ++expectedLeft[r->serial];
      now[r->serial] = inside;
    }
    // Those that destroyed their object on leaving are gone: not counted.
    for (const auto& [serial, n] : expectedLeft) {
      if (!now.count(serial)) continue;
      auto it = left.find(serial);
      ASSERT_EQ(it == left.end() ? 0 : it->second, n) << when << ": renderer " << serial;
    }
    seen = std::move(now);
  }
};

TEST(WorldDrawListTest, TheFramesPassesGiveWhatPlainCodeGivesOverABusyScene) {
  test::TestWorld w;
  GameObject* cam = w.Create("Main Camera");
  cam->tag = "MainCamera";
  cam->AddComponent<Camera>()->orthographicSize = 6;
  std::map<uint32_t, int> left;
  Random rnd(7);
  const char* art[] = {"coin", "bullet", "heroine_head", "heroine_arm_upper", ""};
  std::vector<Ref<GameObject>> objects;  // handlers destroy some
  std::vector<Ref<SpriteRenderer>> sprites;
  auto sprite = [&](GameObject* go) {
    auto* sr = go->AddComponent<SpriteRenderer>();
    sr->sprite.SetName(art[rnd.Range(0, 5)]);
    sr->sortingOrder =
        rnd.Range(0, 6) == 0 ? Renderer::kOverCanvasesOrder + rnd.Range(0, 3) : rnd.Range(-2, 4);
    if (rnd.Range(0, 4) == 0) sr->size = {rnd.Range(0.2f, 2.f), rnd.Range(0.2f, 2.f)};
    sr->flipX = rnd.Range(0, 5) == 0;
    sr->color.a = rnd.Range(0, 10) == 0 ? 0.f : 1.f;
    auto* probe = go->AddComponent<LeaveProbe>();
    probe->left = &left;
    probe->action = rnd.Range(0, 6) == 0 ? 2 : rnd.Range(0, 2);
    sprites.emplace_back(sr);
    return sr;
  };
  auto roam = [&](GameObject* go) {
    auto* r = go->AddComponent<Roamer>();
    r->velocity = {rnd.Range(-3.f, 3.f), rnd.Range(-4.f, 4.f)};
    r->spin = rnd.Range(0, 3) == 0 ? rnd.Range(-90.f, 90.f) : 0.f;
    go->localPosition = {rnd.Range(-9.f, 9.f), rnd.Range(-13.f, 13.f), rnd.Range(-1.f, 1.f)};
    objects.emplace_back(go);
  };
  for (int i = 0; i < 300; ++i) {
    GameObject* go = w.Create("root");
    roam(go);
    if (rnd.Range(0, 4) == 0) go->localScale = {rnd.Range(-2.f, 2.f), rnd.Range(-2.f, 2.f), 1};
    sprite(go);
  }
  // Chains: a turned, scaled (sometimes mirrored) holder roams; a child and
  // a grandchild draw, each with a turn and an offset of its own.
  for (int i = 0; i < 60; ++i) {
    GameObject* holder = w.Create("holder");
    roam(holder);
    holder->localScale = {rnd.Range(-1.5f, 1.5f), rnd.Range(0.5f, 1.5f), 1};
    holder->localEulerAngles.z = rnd.Range(-180.f, 180.f);
    GameObject* at = holder;
    for (int depth = 0; depth < 2; ++depth) {
      at = w.Create("part", at);
      at->localPosition = {rnd.Range(-1.f, 1.f), rnd.Range(-1.f, 1.f), 0.1f};
      at->localEulerAngles.z = rnd.Range(0, 2) ? rnd.Range(-45.f, 45.f) : 0.f;
      at->localScale = {rnd.Range(0.5f, 2.f), rnd.Range(-2.f, 2.f), 1};
      sprite(at);
      objects.emplace_back(at);
    }
  }
  // A canvas with an image, and a sprite the layout places in the world.
  GameObject* canvas = w.Create("Canvas");
  canvas->AddComponent<Canvas>();
  canvas->AddComponent<RectTransform>();
  GameObject* image = w.Create("Image", canvas);
  image->AddComponent<RectTransform>()->sizeDelta = {100, 100};
  image->AddComponent<Image>();
  GameObject* placed = w.Create("Placed", canvas);
  auto* rect = placed->AddComponent<RectTransform>();
  rect->anchoredPosition = {120, -300};
  rect->sizeDelta = {50, 50};
  sprite(placed)->sprite.SetName("coin");

  PlainCheck check;
  size_t drawn = 0, drawnOver = 0;
  for (int frame = 0; frame < 400; ++frame) {
    // Between frames: objects and renderers switched off and on, sorting
    // orders, colours and sprites changed, a few new objects.
    for (int k = 0; k < 6; ++k) {
      GameObject* go =
          objects[static_cast<size_t>(rnd.Range(0, static_cast<int>(objects.size())))].get();
      if (!go) continue;
      go->SetActive(!go->activeSelf());
    }
    for (int k = 0; k < 6; ++k) {
      SpriteRenderer* sr =
          sprites[static_cast<size_t>(rnd.Range(0, static_cast<int>(sprites.size())))].get();
      if (!sr) continue;
      switch (rnd.Range(0, 4)) {
        case 0:
          sr->SetEnabled(!sr->enabled());
          break;
        case 1:  // now and then across the canvases, either way
          sr->sortingOrder = rnd.Range(0, 4) == 0 ? Renderer::kOverCanvasesOrder + rnd.Range(0, 3)
                                                  : rnd.Range(-2, 4);
          break;
        case 2:
          sr->color.a = sr->color.a > 0 ? 0.f : 0.5f;
          break;
        default:
          sr->sprite.SetName(art[rnd.Range(0, 5)]);
          break;
      }
    }
    if (frame % 10 == 0) {
      GameObject* go = w.Create("late");
      roam(go);
      sprite(go);
    }
    w.Frame();
    check.After(w.runtime(), left, "frame " + std::to_string(frame));
    if (::testing::Test::HasFatalFailure()) return;
    drawn += check.under;
    drawnOver += check.over;
  }
  // The scene did what it is for: it drew on both sides of the canvases,
  // and sprites left the view, some of them destroyed by their handler.
  size_t leavings = 0;
  for (const auto& [serial, n] : left) leavings += static_cast<size_t>(n);
  EXPECT_GT(drawn, 400u * 50);
  EXPECT_GT(drawnOver, 400u * 5);
  EXPECT_GT(leavings, 50u);
  EXPECT_LT(w.scene().renderers.size(), sprites.size());
}

// The real game scene through a run: the world items after every frame.
TEST(WorldDrawListTest, TheGameSceneDrawsWhatPlainCodeGivesThroughARun) {
  test::GameSceneRig rig;
  rig.Tap("AnnouncementsOk");
  rig.world.Frames(10);
  rig.StartRun();
  size_t drawn = 0;
  for (int frame = 0; frame < 1200; ++frame) {
    rig.world.Frame();
    Scene& scene = rig.world.scene();
    AssetLibrary& assets = rig.world.runtime().assets();
    const std::vector<DrawItem> under = PlainItems(scene, assets, false);
    const auto& items = rig.world.runtime().drawList().items;
    ASSERT_GE(items.size(), under.size());
    for (size_t i = 0; i < under.size(); ++i)
      ASSERT_TRUE(SameBits(items[i], under[i])) << "frame " << frame << ": item " << i;
    drawn += under.size();
  }
  EXPECT_GT(drawn, 1200u * 10);
}

}  // namespace
}  // namespace groove
