// The layout pass keeps what did not change from one frame to the next. Two
// worlds take the same steps, one of them laying out everything from scratch
// at every pass; after every frame both must hold the very same rects,
// transforms and draw lists, hidden objects included (their rects and
// positions are part of the state a digest reads).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RatioFitter.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeAreaFitter.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "support/SameUI.h"
#include "support/TestWorld.h"

namespace groove {
namespace {

// A camera, a canvas with nested rects, an object without a rect between
// two of them, a hidden panel, a ratio fitter, a safe-area fitter with a rect
// inside, a canvas nested in a rect, and a second canvas.
void Build(test::TestWorld& w) {
  GameObject* cam = w.Create("Main Camera");
  cam->tag = "MainCamera";
  cam->AddComponent<Camera>()->orthographicSize = 9.6f;
  auto rect = [&](const char* name, GameObject* parent, Vec2 pos, Vec2 size) {
    auto* rt = w.Create(name, parent)->AddComponent<RectTransform>();
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return rt;
  };
  GameObject* main = w.Create("Main");
  main->AddComponent<Canvas>();
  main->AddComponent<RectTransform>();
  RectTransform* panel = rect("Panel", main, {0, 100}, {600, 800});
  panel->anchorMin = {0.1f, 0.1f};
  panel->anchorMax = {0.9f, 0.9f};
  GameObject* holder = w.Create("Holder", &panel->gameObject());
  holder->localPosition = {0.5f, 0.25f, 0};
  rect("Icon", holder, {40, -30}, {120, 120})->gameObject().AddComponent<Image>();
  RectTransform* hidden = rect("Hidden", &panel->gameObject(), {0, -200}, {300, 200});
  hidden->gameObject().AddComponent<Image>();
  rect("HiddenLabel", &hidden->gameObject(), {10, 10}, {200, 80})
      ->gameObject()
      .AddComponent<Text>()
      ->text = "hi";
  hidden->gameObject().SetActive(false);
  rect("Fitted", main, {0, 0}, {100, 100})->gameObject().AddComponent<RatioFitter>();
  w.runtime().input.SetSafeArea({10, 20, 90, 60});
  RectTransform* safe = rect("Safe", main, {0, 0}, {0, 0});
  safe->gameObject().AddComponent<SafeAreaFitter>();
  rect("SafeIcon", &safe->gameObject(), {0, 40}, {80, 80})->gameObject().AddComponent<Image>();
  RectTransform* nested = rect("Nested", &panel->gameObject(), {-50, 50}, {200, 200});
  nested->gameObject().AddComponent<Canvas>()->sortingOrder = 1;
  rect("NestedIcon", &nested->gameObject(), {5, 5}, {50, 50})->gameObject().AddComponent<Image>();
  GameObject* overlay = w.Create("Overlay");
  overlay->AddComponent<Canvas>()->sortingOrder = 2;
  rect("Badge", overlay, {-300, 700}, {90, 90})->gameObject().AddComponent<Image>();
}

using W = test::TestWorld;
using Step = std::function<void(W&)>;
struct KeptCase {
  const char* name;
  std::vector<Step> steps;  // a frame after each
};

// Looks among inactive objects too, because some steps address "Hidden" and "Overlay" while they
// are switched off.
GameObject& Obj(test::TestWorld& w, const char* name) {
  GameObject* o = w.scene().FindIncludingInactive(name);
  EXPECT_NE(o, nullptr) << name;
  return *o;
}
RectTransform& RectOf(test::TestWorld& w, const char* name) {
  return *Obj(w, name).GetComponent<RectTransform>();
}

TEST(UIKeptLayoutTest, EveryChangeGivesWhatALayoutOfEverythingGives) {
  const KeptCase cases[] = {
      {"a hidden rect's field", {[](W& w) { RectOf(w, "HiddenLabel").anchoredPosition.x = 77; }}},
      {"a hidden panel shown, then hidden",
       {[](W& w) { Obj(w, "Hidden").SetActive(true); },
        [](W& w) { Obj(w, "Hidden").SetActive(false); }}},
      {"a parent's scale and turn",
       {[](W& w) {
          Obj(w, "Panel").localScale = {2, 0.5f, 1};
        },
        [](W& w) { RectOf(w, "Panel").localRotation = 30; },
        [](W& w) { Obj(w, "Panel").localEulerAngles.z = -15; }}},
      {"an object without a rect moved between rects",
       {[](W& w) { Obj(w, "Holder").localPosition.x += 1.5f; }}},
      {"a rect's object moved by hand", {[](W& w) {
         Obj(w, "Icon").localPosition = {9, 9, 0};
       }}},
      {"the camera moved", {[](W& w) { Obj(w, "Main Camera").localPosition.y -= 2; }}},
      {"the screen resized", {[](W& w) { w.runtime().input.SetScreen(720, 1600); }}},
      {"a canvas's scaling", {[](W& w) { Obj(w, "Main").GetComponent<Canvas>()->expand = true; }}},
      {"a fitter's ratio, mode and switch",
       {[](W& w) { Obj(w, "Fitted").GetComponent<RatioFitter>()->aspectRatio = 3; },
        [](W& w) {
          Obj(w, "Fitted").GetComponent<RatioFitter>()->aspectMode =
              RatioFitter::Mode::WidthControlsHeight;
        },
        [](W& w) { Obj(w, "Fitted").GetComponent<RatioFitter>()->SetEnabled(false); },
        [](W& w) { Obj(w, "Fitted").GetComponent<RatioFitter>()->SetEnabled(true); }}},
      {"the safe area and its fitter's edges",
       {[](W& w) {
          w.runtime().input.SetSafeArea({0, 0, 120, 30});
        },
        [](W& w) { Obj(w, "Safe").GetComponent<SafeAreaFitter>()->top = false; },
        [](W& w) { Obj(w, "Safe").GetComponent<SafeAreaFitter>()->SetEnabled(false); },
        [](W& w) {
          w.runtime().input.SetSafeArea({30, 0, 0, 0});
        },
        [](W& w) { Obj(w, "Safe").GetComponent<SafeAreaFitter>()->SetEnabled(true); }}},
      {"a fitter added, then destroyed",
       {[](W& w) { Obj(w, "Icon").AddComponent<RatioFitter>()->aspectRatio = 0.5f; },
        [](W& w) { w.scene().Destroy(Obj(w, "Icon").GetComponent<RatioFitter>()); }}},
      {"a rect moved into the other canvas",
       {[](W& w) { Obj(w, "Icon").SetParent(&Obj(w, "Badge"), false); }}},
      {"a rect given to an object", {[](W& w) { Obj(w, "Holder").AddComponent<RectTransform>(); }}},
      {"a rect destroyed",
       {[](W& w) { w.scene().Destroy(Obj(w, "Icon").GetComponent<RectTransform>()); }}},
      {"a nested canvas loses its canvas",
       {[](W& w) { w.scene().Destroy(Obj(w, "Nested").GetComponent<Canvas>()); }}},
      {"a copy placed in a template under a rect",
       {[](W& w) {
          GameObject* tpl = w.scene().CreateTemplate("Tpl", &Obj(w, "Panel"));
          tpl->AddComponent<RectTransform>()->anchoredPosition = {5, 6};
        },
        [](W& w) {
          GameObject* part = w.scene().CreateTemplate("Part");
          part->AddComponent<RectTransform>()->anchoredPosition = {-7, 8};
          w.scene().Instantiate(*part, Obj(w, "Panel").FindChild("Tpl"));
        }}},
      {"a branch destroyed", {[](W& w) { w.scene().Destroy(&Obj(w, "Panel")); }}},
      {"an object created under a rect", {[](W& w) {
         auto* rt = w.Create("New", &Obj(w, "Panel"))->AddComponent<RectTransform>();
         rt->anchoredPosition = {33, 44};
       }}},
      {"a chain laid out on demand with other values, which are then put back", {[](W& w) {
         RectTransform& rt = RectOf(w, "Icon");
         const Vec2 was = rt.anchoredPosition;
         rt.anchoredPosition = {500, 500};
         UIBox box;
         UISystem::LayoutChain(rt.gameObject(), box);
         rt.anchoredPosition = was;
       }}},
      {"a canvas off while the camera moves, then on",
       {[](W& w) { Obj(w, "Overlay").SetActive(false); },
        [](W& w) { Obj(w, "Main Camera").localPosition.x += 3; },
        [](W& w) { Obj(w, "Overlay").SetActive(true); }}},
  };
  for (const KeptCase& c : cases) {
    SCOPED_TRACE(c.name);
    test::TestWorld kept, full;
    full.scene().ui.tree.layOutEverything = true;
    Build(kept);
    Build(full);
    auto frame = [&](const std::string& when) {
      kept.Frame();
      full.Frame();
      test::ExpectSameUI(kept.runtime(), full.runtime(), when);
    };
    frame("first frame");
    frame("steady");
    for (size_t i = 0; i < c.steps.size(); ++i) {
      c.steps[i](kept);
      c.steps[i](full);
      frame("step " + std::to_string(i));
      frame("after step " + std::to_string(i));
    }
  }
}

}  // namespace
}  // namespace groove
