// The UI model: canvas scaling, rect layout and world positions, what the
// elements draw, presses and clicks, click lists from scene files, sliders.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/SceneLoader.h"
#include "engine/platform/CameraTexture.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawItem.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FontMetrics.h"
#include "engine/ui/Image.h"
#include "engine/ui/PersistentCall.h"
#include "engine/ui/RatioFitter.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeAreaFitter.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "support/TestWorld.h"

namespace groove {
namespace {

// Targets of click lists.
class UIClickCounter : public Component {
 public:
  // Op registers a method under the name that click lists use to find it. The four ops take an
  // integer, nothing, a string and a number, so the loader's argument checks can be tried on each
  // form.
  static void Describe(Schema<UIClickCounter>& s) {
    s.Private("total", &UIClickCounter::total)
        .Private("pings", &UIClickCounter::pings)
        .Private("lastName", &UIClickCounter::lastName)
        .Private("lastLevel", &UIClickCounter::lastLevel)
        .Op("Add", &UIClickCounter::Add)
        .Op("Ping", &UIClickCounter::Ping)
        .Op("Rename", &UIClickCounter::Rename)
        .Op("Level", &UIClickCounter::Level);
  }
  int total = 0, pings = 0;
  std::string lastName;
  // Starts at a value that none of the tests send, so an unchanged -1 shows that Level was never
  // called.
  float lastLevel = -1;
  void Add(int n) { total += n; }
  void Ping() { ++pings; }
  void Rename(std::string n) { lastName = std::move(n); }
  void Level(float v) { lastLevel = v; }
};
GROOVE_COMPONENT(UIClickCounter)

class UIClickEcho : public Component {
 public:
  // Shares the op name "Ping" with UIClickCounter. With both on one object, a call that names no
  // component must reach both.
  static void Describe(Schema<UIClickEcho>& s) {
    s.Private("pings", &UIClickEcho::pings).Op("Ping", &UIClickEcho::Ping);
  }
  int pings = 0;
  void Ping() { ++pings; }
};
GROOVE_COMPONENT(UIClickEcho)

// Reads a HUD icon's world position in Start, as the coin code does.
class UIStartReader : public Component {
 public:
  static void Describe(Schema<UIStartReader>& s) {
    s.Field("icon", &UIStartReader::icon).Private("seen", &UIStartReader::seen);
  }
  Ref<RectTransform> icon;
  // Starts far from the expected position, so the test fails if Start never ran.
  Vec3 seen{99, 99, 99};
  // Runs before the layout at the end of the first frame, so WorldPosition has to work out the
  // rect on demand.
  void Start() override { seen = icon->WorldPosition(); }
};
GROOVE_COMPONENT(UIStartReader)

// Counts the touches the game's own code sees.
class UITouchWatcher : public Component {
 public:
  static void Describe(Schema<UITouchWatcher>& s) {
    s.Private("began", &UITouchWatcher::began).Private("ended", &UITouchWatcher::ended);
  }
  int began = 0, ended = 0;
  // Counts each phase as game code sees it in its own Update, to check that a press taken by the
  // UI is still delivered there.
  void Update() override {
    for (const Touch& t : input().touches()) {
      if (t.phase == TouchPhase::Began) ++began;
      if (t.phase == TouchPhase::Ended) ++ended;
    }
  }
};
GROOVE_COMPONENT(UITouchWatcher)

std::string Fixture(const char* file) {
  return std::string(GROOVE_TEST_DIR) + "/fixtures/ui/" + file;
}

// Allows a hundredth of a pixel per axis for rounding in the chain of scales and offsets.
void ExpectVec(Vec2 got, Vec2 want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 0.01f) << what;
  EXPECT_NEAR(got.y, want.y, 0.01f) << what;
}

// A world built in code: a camera with 100 px to the unit at 1080 x 1920.
class UITest : public ::testing::Test {
 protected:
  UITest() {
    GameObject* cam = world.Create("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>()->orthographicSize = 9.6f;
  }
  // Adds the canvas without a RectTransform. The rects placed under it still lay out against the
  // whole screen.
  GameObject* MakeCanvas(const std::string& name, int order = 0) {
    GameObject* go = world.Create(name);
    go->AddComponent<Canvas>()->sortingOrder = order;
    return go;
  }
  // By default both anchors and the pivot are centred, so pos is the offset of the rect's middle
  // from its parent's middle and size is its full size. With anchors apart, size is added to the
  // stretched extent, and a negative one acts as a margin.
  RectTransform* Rect(const std::string& name, GameObject* parent, Vec2 pos, Vec2 size,
                      Vec2 anchorMin = {0.5f, 0.5f}, Vec2 anchorMax = {0.5f, 0.5f},
                      Vec2 pivot = {0.5f, 0.5f}) {
    auto* rt = world.Create(name, parent)->AddComponent<RectTransform>();
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->pivot = pivot;
    return rt;
  }
  // The button gets one click call, "Ping", aimed at the target's object and not at a particular
  // component. Tests that need another op change onClick[0] afterwards.
  Button* MakeButton(const std::string& name, GameObject* parent, Vec2 pos, Vec2 size,
                     UIClickCounter* target) {
    RectTransform* rt = Rect(name, parent, pos, size);
    rt->gameObject().AddComponent<Image>();
    auto* b = rt->gameObject().AddComponent<Button>();
    PersistentCall call;
    call.target = &target->gameObject();
    call.op = "Ping";
    b->onClick.push_back(call);
    return b;
  }
  // Creates the counter at first use and returns the same one later. A test may read the counter
  // field directly only after something has called this.
  UIClickCounter* Counter() {
    if (!counter) counter = world.Create("Counter")->AddComponent<UIClickCounter>();
    return counter;
  }
  // Press and release take one frame each, as a click needs both.
  void Tap(float x, float y) {
    world.TouchFrame(TouchPhase::Began, x, y);
    world.TouchFrame(TouchPhase::Ended, x, y);
  }
  // Runs a frame, then returns a reference to the runtime's own list. Another call refills that
  // list, so a test that compares two frames has to copy the items it wants to keep.
  const DrawList& Draw() {
    world.Frame();
    return world.runtime().drawList();
  }
  test::TestWorld world;
  UIClickCounter* counter = nullptr;
};

TEST(CanvasScaleTest, BlendsWidthAndHeightInLogSpace) {
  test::TestWorld world;
  auto* c = world.Create("c")->AddComponent<Canvas>();
  struct Case {
    int w, h;
    float match, want;
  } cases[] = {
      {1080, 1920, 0.5f, 1.f},        // the reference itself
      {540, 960, 0.3f, 0.5f},         // same aspect: every match agrees
      {1080, 1080, 0.f, 1.f},         // width only
      {1080, 1080, 1.f, 0.5625f},     // height only
      {1080, 1080, 0.5f, 0.75f},      // sqrt(1 x 0.5625), not the mean 0.78
      {2160, 960, 0.5f, 1.f},         // double and half cancel out
      {1440, 2560, 0.5f, 4.f / 3.f},  // a bigger phone of the same shape
  };
  for (const Case& k : cases) {
    // The match value weighs the two screen ratios as exponents: width ratio to the power 1 -
    // match, times height ratio to the power match. For 2160 x 960 the ratios are 2 and 0.5, and
    // at 0.5 the product is 1.414 x 0.707 = 1.
    c->matchWidthOrHeight = k.match;
    EXPECT_NEAR(c->ScaleFor(k.w, k.h), k.want, 1e-4f) << k.w << "x" << k.h << " match " << k.match;
  }
  // Expand: the smaller ratio, so the reference rectangle fits every shape.
  c->expand = true;
  // The ratios are 1080 / 1080 = 1 and 2520 / 1920 = 1.3125, and expand takes the smaller. On the
  // next line they are 1.333 and 1, so the other axis decides.
  EXPECT_NEAR(c->ScaleFor(1080, 2520), 1.f, 1e-5f) << "9:21: the width decides";
  EXPECT_NEAR(c->ScaleFor(1440, 1920), 1.f, 1e-5f) << "3:4: the height decides";
  EXPECT_NEAR(c->ScaleFor(540, 1170), 0.5f, 1e-5f);
  c->expand = false;
  // Both ratios are 0.5 on this screen, so the result doesn't depend on the match value left over
  // from the loop.
  world.runtime().SetScreen(540, 960);
  EXPECT_NEAR(c->scaleFactor(), 0.5f, 1e-5f) << "scaleFactor follows the current screen";
}

TEST_F(UITest, AnchorsPivotsAndSizesPlaceRectsOnTheScaledScreen) {
  world.runtime().SetScreen(540, 960);  // half the reference: 0.5 px per reference px
  GameObject* canvas = MakeCanvas("UI");
  // A panel stretched over the canvas with a 40 px margin.
  RectTransform* panel = Rect("Panel", canvas, {0, 0}, {-80, -80}, {0, 0}, {1, 1});
  // Top-right corner of the panel, pivot at its own top-right, 10 px in.
  RectTransform* badge =
      Rect("Badge", &panel->gameObject(), {-10, -20}, {100, 50}, {1, 1}, {1, 1}, {1, 1});
  // Bottom strip: stretched horizontally, fixed height, pivot at the bottom.
  RectTransform* strip =
      Rect("Strip", &panel->gameObject(), {0, 30}, {-20, 60}, {0, 0}, {1, 0}, {0.5f, 0});
  // An object without a rect of its own fills its UI parent.
  GameObject* plain = world.Create("Plain", &badge->gameObject());
  world.Frame();
  // The canvas is 1080 x 1920 reference pixels. The size of -80 leaves 1000 x 1840, a margin of 40
  // on each side, which is 20 on this half-size screen. So x runs from 20 to 520 and y from 20 to
  // 940, measured from the bottom.
  ExpectVec(panel->screenMin, {20, 20}, "panel min");
  ExpectVec(panel->screenMax, {520, 940}, "panel max");
  // The badge hangs from the panel's corner (520, 940). Its offset (-10, -20) is halved to (-5,
  // -10), giving (515, 930), and its size of 100 x 50 becomes 50 x 25.
  ExpectVec(badge->screenMax, {515, 930}, "badge max");
  ExpectVec(badge->screenMin, {465, 905}, "badge min");
  // The strip is 20 narrower than the panel, 490 screen pixels centred on x = 270, so it runs from
  // 25 to 515. Its pivot is at its lower edge: 20 + 15 = 35, and a height of 30 takes it to 65.
  ExpectVec(strip->screenMin, {25, 35}, "strip min");
  ExpectVec(strip->screenMax, {515, 65}, "strip max");
  Vec2 mn, mx;
  ASSERT_TRUE(UISystem::ScreenRect(*plain, mn, mx));
  ExpectVec(mn, badge->screenMin, "plain object min");
  ExpectVec(mx, badge->screenMax, "plain object max");
  GameObject* outside = world.Create("NotUI");
  EXPECT_FALSE(UISystem::ScreenRect(*outside, mn, mx)) << "not under a canvas";

  // Game code moves the panel: its children follow at the next layout.
  panel->anchoredPosition = {100, 0};
  world.Frame();
  // 100 reference pixels are 50 on this screen, so the right edge moves from 515 to 565 while the
  // height stays.
  ExpectVec(badge->screenMax, {565, 930}, "badge follows its parent");
}

TEST_F(UITest, ScaleAndRotationTurnAboutThePivotAndCarryChildren) {
  GameObject* canvas = MakeCanvas("UI");
  RectTransform* holder = Rect("Holder", canvas, {0, 0}, {200, 100});  // centre (540, 960)
  RectTransform* child = Rect("Child", &holder->gameObject(), {100, 0}, {20, 20});
  // The pivot is in the middle, so the 200 x 100 rect grows to 400 x 200 around (540, 960). The
  // child's offset of 100 becomes 200, which puts its centre at x = 740.
  holder->localScale = {2, 2, 1};
  world.Frame();
  ExpectVec(holder->screenMin, {340, 860}, "scaled about the pivot");
  ExpectVec(holder->screenMax, {740, 1060}, "scaled about the pivot");
  ExpectVec(child->ScreenCentre(), {740, 960}, "a child's offset scales too");
  ExpectVec(child->Size(), {40, 40}, "and its size");

  holder->localScale = {1, 1, 1};
  // Positive angles turn counter-clockwise with y pointing up: the child's offset (100, 0) becomes
  // (0, 100).
  holder->localRotation = 90;
  world.Frame();
  ExpectVec(child->ScreenCentre(), {540, 1060}, "a child's offset turns with its parent");
  // Hit tests follow the turned rectangle: the holder is now 100 wide, 200 tall.
  GameObject& h = holder->gameObject();
  h.AddComponent<Image>();
  // The point lies 90 above the centre. The turned rect reaches 100 up, so it is hit; unturned it
  // would reach only 50. The next point lies 90 to the right and shows the opposite.
  EXPECT_EQ(UISystem::Raycast(world.scene(), {540, 1050}), h.GetComponent<Image>());
  EXPECT_EQ(UISystem::Raycast(world.scene(), {630, 960}), nullptr) << "outside once turned";

  // The object's own transform scale (what animations drive) counts as well.
  holder->localRotation = 0;
  // The rect and its object each have a localScale, and the layout multiplies them. The rect's is
  // 1 here, so the object's 0.5 alone turns 200 x 100 into 100 x 50.
  h.localScale = {0.5f, 0.5f, 1};
  world.Frame();
  ExpectVec(holder->Size(), {100, 50}, "object scale multiplies in");
}

TEST_F(UITest, WorldPositionIsThePivotThroughTheMainCameraEvenInStart) {
  GameObject* canvas = MakeCanvas("HUD");
  RectTransform* icon = Rect("CoinIcon", canvas, {40, -40}, {128, 128}, {0, 1}, {0, 1}, {0, 1});
  auto* reader = world.Create("Coin")->AddComponent<UIStartReader>();
  reader->icon = icon;
  world.Frame();  // Start reads before the end-of-frame layout ever ran
  // The pivot is the icon's top-left corner, at (0 + 40, 1920 - 40) = (40, 1880) on the screen.
  // Measured from the centre (540, 960) at 100 pixels per unit, that is (-5, 9.2).
  EXPECT_NEAR(reader->seen.x, -5.f, 1e-4f);
  EXPECT_NEAR(reader->seen.y, 9.2f, 1e-4f);
  Vec3 p = icon->gameObject().position();
  EXPECT_NEAR(p.x, -5.f, 1e-4f) << "the transform itself carries it after layout";
  EXPECT_NEAR(p.y, 9.2f, 1e-4f);
  // Moving the camera moves where the HUD is in the world.
  world.scene().mainCamera->gameObject().SetPosition({0, 3, -10});
  world.Frame();
  EXPECT_NEAR(icon->gameObject().position().y, 12.2f, 1e-4f);
}

TEST_F(UITest, RatioFitterModesSizeFromTheParent) {
  GameObject* canvas = MakeCanvas("UI");
  RectTransform* parent = Rect("Parent", canvas, {0, 0}, {1000, 500});
  using M = RatioFitter::Mode;
  struct Case {
    M mode;
    float ratio;
    Vec2 sizeDelta, want;
  } cases[] = {
      {M::None, 2, {300, 100}, {300, 100}},
      {M::WidthControlsHeight, 2, {300, 10}, {300, 150}},
      {M::HeightControlsWidth, 2, {10, 100}, {200, 100}},
      {M::FitInParent, 1, {10, 10}, {500, 500}},
      {M::FitInParent, 4, {10, 10}, {1000, 250}},
      {M::EnvelopeParent, 1, {10, 10}, {1000, 1000}},
      {M::EnvelopeParent, 4, {10, 10}, {2000, 500}},  // a camera picture filling its frame
  };
  RectTransform* fitted = Rect("Fitted", &parent->gameObject(), {0, 0}, {10, 10});
  auto* f = fitted->gameObject().AddComponent<RatioFitter>();
  // The ratio is width over height. With a parent of 1000 x 500, one-axis modes derive the other
  // side: 300 / 2 = 150 or 100 x 2 = 200. FitInParent at ratio 4 is limited by the width, 1000 / 4
  // = 250. EnvelopeParent at ratio 4 must cover the height and becomes 500 x 4 = 2000 wide.
  for (const Case& k : cases) {
    f->aspectMode = k.mode;
    f->aspectRatio = k.ratio;
    // Set anew for each case, because None and the one-axis modes take their size from it.
    fitted->sizeDelta = k.sizeDelta;
    world.Frame();
    ExpectVec(fitted->Size(), k.want, "size");
    ExpectVec(fitted->ScreenCentre(), {540, 960}, "centred on the pivot");
  }
}

TEST_F(UITest, SafeAreaFitterKeepsItsRectClearOfTheInsets) {
  world.runtime().SetScreen(1080, 2340);
  world.runtime().SetSafeArea({10, 20, 140, 60});  // left, right, top (a notch), bottom
  GameObject* canvas = MakeCanvas("UI");
  // Expand takes the smaller of 1080 / 1080 and 2340 / 1920, which is 1. The insets and the
  // plate's sizes can then be added without converting.
  canvas->GetComponent<Canvas>()->expand = true;  // 1 screen px per reference px here
  RectTransform* hud = Rect("HUD", canvas, {0, 0}, {0, 0}, {0, 0}, {1, 1});
  auto* fit = hud->gameObject().AddComponent<SafeAreaFitter>();
  // A plate anchored to the top-left corner, 24 px in.
  RectTransform* plate =
      Rect("Plate", &hud->gameObject(), {24, -30}, {300, 100}, {0, 1}, {0, 1}, {0, 1});
  world.Frame();
  // The left inset 10 and bottom inset 60 give the lower corner. The upper one is (1080 - 20, 2340
  // - 140) = (1060, 2200).
  ExpectVec(hud->screenMin, {10, 60}, "hud min");
  ExpectVec(hud->screenMax, {1060, 2200}, "hud max");
  // The plate is anchored to the fitted HUD and not to the screen, so the notch pushes it down
  // too: its top is at 2170 instead of 2310.
  ExpectVec(plate->screenMax, {10 + 24 + 300, 2200 - 30}, "the plate under the notch");

  fit->bottom = false;  // a HUD that may reach the bottom edge
  world.Frame();
  ExpectVec(hud->screenMin, {10, 0}, "hud min without the bottom inset");

  // Insets larger than the screen leave an empty rect in the middle, never a negative one.
  world.runtime().SetSafeArea({900, 900, 5000, 5000});
  fit->bottom = true;
  world.Frame();
  EXPECT_GE(hud->Size().x, 0);
  EXPECT_GE(hud->Size().y, 0);
  // Insets of zero must bring back the full rect, which shows that the fitter works from the
  // screen each time and not from its own last result.
  world.runtime().SetSafeArea({});
  world.Frame();
  ExpectVec(hud->screenMin, {0, 0}, "no insets: the whole screen");
  ExpectVec(hud->screenMax, {1080, 2340}, "no insets: the whole screen");
}

TEST_F(UITest, TextStripsRichTagsAndKeepsOneStyle) {
  GameObject* canvas = MakeCanvas("UI");
  // Wide enough that no case needs fitting (FontMetricsTest covers that).
  auto* t = Rect("Label", canvas, {0, 0}, {1000, 100})->gameObject().AddComponent<Text>();
  t->color = {1, 1, 1, 0.5f};
  struct Case {
    const char* text;
    bool rich;
    const char* shown;
    bool bold;
    float size;
    Color colour;
  } cases[] = {
      {"<b>PLAY</b>", true, "PLAY", true, 60, {1, 1, 1, 0.5f}},
      {"<color=#ff0000>5</color> coins", true, "5 coins", false, 60, {1, 0, 0, 0.5f}},
      {"<size=30><i>x</i></size>", true, "x", false, 30, {1, 1, 1, 0.5f}},
      {"a < b > c <wave>", true, "a < b > c <wave>", false, 60, {1, 1, 1, 0.5f}},
      {"<color=bogus>x</color>", true, "<color=bogus>x", false, 60, {1, 1, 1, 0.5f}},
      {"<b>raw</b>", false, "<b>raw</b>", false, 60, {1, 1, 1, 0.5f}},
  };
  for (const Case& k : cases) {
    t->text = k.text;
    t->richText = k.rich;
    const DrawList& dl = Draw();
    ASSERT_EQ(dl.items.size(), 1u) << k.text;
    const DrawItem& d = dl.items[0];
    EXPECT_EQ(d.kind, DrawItem::Kind::Text);
    EXPECT_EQ(*d.text, k.shown) << k.text;
    EXPECT_EQ(d.bold, k.bold) << k.text;
    EXPECT_FLOAT_EQ(d.fontSize, k.size) << k.text;
    EXPECT_EQ(d.color, k.colour) << k.text;
  }
  // The shown string is kept while the text stays the same.
  const std::string* before = &t->Shown();
  std::string copy = *before;
  world.Frames(3);
  EXPECT_EQ(&t->Shown(), before);
  EXPECT_EQ(t->Shown(), copy);
  t->text = "<b>9</b>";
  t->richText = true;
  EXPECT_EQ(t->Shown(), "9") << "rebuilt once the game changes the text";
  // Font sizes are in reference pixels.
  world.runtime().SetScreen(540, 960);
  EXPECT_FLOAT_EQ(Draw().items[0].fontSize, 30);
  t->text = "";
  EXPECT_TRUE(Draw().items.empty()) << "nothing to draw for an empty label";
}

TEST_F(UITest, ThePlayersTextSizeGrowsLabelsAsFarAsTheirBoxHoldsThem) {
  GameObject* canvas = MakeCanvas("UI");
  auto* t = Rect("Label", canvas, {0, 0}, {400, 100})->gameObject().AddComponent<Text>();
  auto drawnAt = [&](float textScale) {
    world.runtime().accessibility.textScale = textScale;
    return Draw().items.at(0).fontSize;
  };
  // Short, wide, already full, two lines: each grows as far as the box
  // holds it at the larger size, never past it and never below the size the
  // label has at normal text.
  for (const char* text : {"OK", "Eight ch", "Twelve chars", "a\nb"}) {
    t->text = text;
    const float normal = drawnAt(1), grown = drawnAt(1.5f);
    EXPECT_GE(grown, normal) << text;
    EXPECT_LE(grown, 1.5f * 60 + 0.01f) << text;
    std::string lines;
    EXPECT_FLOAT_EQ(FontMetrics::FitInto(text, grown, 400, 100, false, lines).fontPx, grown)
        << text << ": the grown label fits its box as it is drawn";
  }
  t->text = "OK";
  EXPECT_FLOAT_EQ(drawnAt(1.5f), 90) << "room to spare: the whole 1.5";
  t->text = "a\nb";
  EXPECT_LT(drawnAt(1.5f), 90) << "two lines fill the height";
  t->fontSize = 30;
  t->text = "OK";
  EXPECT_FLOAT_EQ(drawnAt(1.5f), 45);
  EXPECT_FLOAT_EQ(drawnAt(1), 30) << "normal size: as set";
}

TEST_F(UITest, DrawListFollowsCanvasOrderThenHierarchyAndSkipsWhatIsHidden) {
  GameObject* top = MakeCanvas("Top", 5);  // created first, drawn last
  GameObject* bottom = MakeCanvas("Bottom", 0);
  auto* a = Rect("A", bottom, {0, 0}, {100, 100})->gameObject().AddComponent<Image>();
  auto* b = Rect("B", bottom, {0, 0}, {100, 100})->gameObject().AddComponent<Image>();
  auto* c = Rect("C", top, {0, 0}, {100, 100})->gameObject().AddComponent<Image>();
  auto* child =
      Rect("AChild", &a->gameObject(), {0, 0}, {10, 10})->gameObject().AddComponent<Image>();
  a->color = {1, 0, 0, 1};
  child->color = {0, 1, 0, 1};
  b->color = {0, 0, 1, 1};
  c->color = {1, 1, 0, 1};
  b->sprite.SetName("coin_icon");
  // Each call runs a frame, so changes made just before it are already in the result.
  auto colours = [&] {
    std::vector<Color> out;
    for (const DrawItem& d : Draw().items) out.push_back(d.color);
    return out;
  };
  // Within a canvas an object comes before its children, and its whole branch before the next
  // sibling: A, its child, then B. C comes last because its canvas has the higher order, although
  // that canvas was created first.
  EXPECT_EQ(colours(), (std::vector<Color>{a->color, child->color, b->color, c->color}));
  const DrawList& dl = world.runtime().drawList();
  EXPECT_EQ(dl.items[0].kind, DrawItem::Kind::Rect);
  EXPECT_EQ(dl.items[2].kind, DrawItem::Kind::Sprite);
  EXPECT_EQ(*dl.items[2].sprite, "coin_icon");
  // An item's position is its lower-left corner: (540 - 50, 960 - 50).
  ExpectVec(dl.items[2].position, {490, 910}, "drawn at the rect");
  ExpectVec(dl.items[2].size, {100, 100}, "drawn at the rect");

  a->gameObject().SetActive(false);  // takes its child with it
  b->SetEnabled(false);
  EXPECT_EQ(colours(), (std::vector<Color>{c->color}));
  a->gameObject().SetActive(true);
  b->SetEnabled(true);
  // Two reasons for not drawing are tested at once: B is fully transparent and C's canvas is
  // switched off. Only A and its child are left.
  b->color.a = 0;
  top->GetComponent<Canvas>()->SetEnabled(false);
  EXPECT_EQ(colours(), (std::vector<Color>{a->color, child->color}))
      << "invisible and switched-off canvases draw nothing";
}

TEST_F(UITest, ImageFillPreserveAspectAndRawImages) {
  GameObject* canvas = MakeCanvas("UI");
  auto* img = Rect("Banner", canvas, {0, 0}, {600, 600})->gameObject().AddComponent<Image>();
  img->sprite.SetName("button_primary");  // 600 x 160
  img->preserveAspect = true;
  DrawItem d = Draw().items.at(0);
  // The sprite's shape of 600 x 160 fits the 600 x 600 rect at full width. Centred on the pivot,
  // its lower edge is at 960 - 80 = 880.
  ExpectVec(d.size, {600, 160}, "fits the sprite's shape inside the rect");
  ExpectVec(d.position, {240, 880}, "about the pivot");
  img->preserveAspect = false;
  img->fillAmount = 0.25f;
  d = Draw().items.at(0);
  // A quarter of the 600 width is 150. The left edge stays at 540 - 300 = 240, so the picture is
  // cut from the right and not shrunk about its centre.
  ExpectVec(d.size, {150, 600}, "filled from the left");
  ExpectVec(d.position, {240, 660}, "filled from the left");
  // The pivot is given as a fraction of the drawn size. With only 150 of the width left, it has to
  // be (540 - 240) / 150 = 2, outside the item, so that a rotation still turns about the rect's
  // own pivot.
  EXPECT_NEAR(d.pivot.x * d.size.x + d.position.x, 540, 0.01f)
      << "still turns about the same point";
  img->fillAmount = 0;
  EXPECT_TRUE(Draw().items.empty());
  // Takes the banner out of the list, so that item 0 below is the camera picture.
  img->gameObject().SetActive(false);

  struct FakeTexture : CameraTexture {
    void Play() override {}
    bool isPlaying() const override { return true; }
    int width() const override { return 640; }
    int height() const override { return 480; }
    bool videoVerticallyMirrored() const override { return false; }
    int videoRotationAngle() const override { return 0; }
    const std::string& deviceName() const override { return name; }
    std::string name = "front";
  } texture;
  RectTransform* frame = Rect("Picture", canvas, {0, 0}, {300, 400});
  auto* raw = frame->gameObject().AddComponent<RawImage>();
  frame->gameObject().localScale = {-1, 1, 1};  // the game mirrors a front camera this way
  EXPECT_EQ(Draw().items.at(0).kind, DrawItem::Kind::Rect) << "no picture yet";
  raw->texture = &texture;
  d = Draw().items.at(0);
  EXPECT_EQ(d.kind, DrawItem::Kind::CameraPicture);
  // The negative scale ends up as a flag, while the size stays positive. The position is still the
  // lower-left corner, (540 - 150, 960 - 200), as it would be unmirrored.
  EXPECT_TRUE(d.flipX);
  ExpectVec(d.size, {300, 400}, "mirrored, same place");
  ExpectVec(d.position, {390, 760}, "mirrored, same place");
  // The texture is a local variable, while the world belongs to the fixture and is destroyed
  // later. Clearing the pointer keeps the image from referring to a texture that no longer exists.
  raw->texture = nullptr;
}

TEST_F(UITest, ButtonsClickOnReleaseOverThemselves) {
  GameObject* canvas = MakeCanvas("UI");
  Button* b = MakeButton("Play", canvas, {0, 0}, {200, 100}, Counter());
  // A label on the button takes the press for it.
  Rect("Label", &b->gameObject(), {0, 0}, {200, 100})->gameObject().AddComponent<Text>()->text =
      "GO";

  // The label lies over the whole button, so the press lands on the label first and has to be
  // passed up to the button above it in the hierarchy.
  Tap(540, 960);
  EXPECT_EQ(counter->pings, 1) << "tap on the label clicks its button";
  EXPECT_FALSE(b->pressed);

  world.TouchFrame(TouchPhase::Began, 540, 960);
  EXPECT_TRUE(b->pressed);
  world.TouchFrame(TouchPhase::Moved, 900, 200);
  world.TouchFrame(TouchPhase::Ended, 900, 200);
  EXPECT_EQ(counter->pings, 1) << "released elsewhere: no click";

  world.TouchFrame(TouchPhase::Began, 540, 960);
  world.TouchFrame(TouchPhase::Canceled, 540, 960);
  // The Ended after the cancel lies right over the button. It still must not click, because the
  // cancel has already dropped the press.
  world.TouchFrame(TouchPhase::Ended, 540, 960);
  EXPECT_EQ(counter->pings, 1) << "a cancelled touch presses nothing";

  world.TouchFrame(TouchPhase::Began, 900, 200);
  world.TouchFrame(TouchPhase::Ended, 540, 960);
  EXPECT_EQ(counter->pings, 1) << "pressed elsewhere, released over it: no click";

  // Switched off between press and release.
  struct Case {
    const char* what;
    std::function<void(bool)> set;
  } offs[] = {
      {"not interactable", [&](bool on) { b->interactable = on; }},
      {"component disabled", [&](bool on) { b->SetEnabled(on); }},
      {"object inactive", [&](bool on) { b->gameObject().SetActive(on); }},
  };
  // Each way of switching the button off is tried twice: only at the release, after a valid press,
  // and during the whole tap. The switch is set back to on after each try, so the next one starts
  // from a working button.
  for (const Case& k : offs) {
    world.TouchFrame(TouchPhase::Began, 540, 960);
    k.set(false);
    world.TouchFrame(TouchPhase::Ended, 540, 960);
    k.set(true);
    EXPECT_EQ(counter->pings, 1) << k.what << " at release";
    k.set(false);
    Tap(540, 960);
    k.set(true);
    EXPECT_EQ(counter->pings, 1) << k.what << " at press";
  }
  // Rules out that the loop stayed at 1 only because the button had been left broken.
  Tap(540, 960);
  EXPECT_EQ(counter->pings, 2) << "and it works again";
}

TEST_F(UITest, TheTopmostElementTakesThePressAndPanelsBlock) {
  GameObject* lower = MakeCanvas("Lower", 0);
  GameObject* upper = MakeCanvas("Upper", 2);
  Button* under = MakeButton("Under", lower, {0, 0}, {400, 400}, Counter());
  Button* over = MakeButton("Over", upper, {0, 0}, {100, 100}, Counter());
  // With another op on the upper button, total counts its clicks and pings counts those of the
  // lower one.
  over->onClick[0].op = "Add";
  over->onClick[0].arg = 10;
  Tap(540, 960);
  EXPECT_EQ(counter->total, 10) << "the higher canvas is on top";
  EXPECT_EQ(counter->pings, 0);
  // The lower button spans x 340 to 740 and the upper one only 490 to 590, so x = 700 hits the
  // lower button alone.
  Tap(700, 960);
  EXPECT_EQ(counter->pings, 1) << "beside it, the lower button";

  // A later sibling panel covers the lower button; a hidden one does not.
  auto* panel =
      Rect("Panel", lower, {0, 0}, {0, 0}, {0, 0}, {1, 1})->gameObject().AddComponent<Image>();
  panel->color.a = 0;  // invisible panels still block
  Tap(700, 960);
  EXPECT_EQ(counter->pings, 1) << "blocked by the panel";
  // Neither button reaches (10, 10), so only the transparent panel can be the reason for this
  // answer.
  EXPECT_TRUE(UISystem::IsPointerOverUI(world.scene(), {10, 10}));
  panel->raycastTarget = false;
  Tap(700, 960);
  EXPECT_EQ(counter->pings, 2) << "a panel that takes no presses lets them through";
  // Set back before the panel is hidden, so that being inactive is the only reason the next tap
  // gets through.
  panel->raycastTarget = true;
  panel->gameObject().SetActive(false);
  Tap(700, 960);
  EXPECT_EQ(counter->pings, 3);
  EXPECT_FALSE(UISystem::IsPointerOverUI(world.scene(), {10, 10}));

  // A button that is not interactable still covers what lies below it.
  over->interactable = false;
  Tap(540, 960);
  EXPECT_EQ(counter->pings, 3);
  EXPECT_EQ(counter->total, 10);
  (void)under;
}

TEST_F(UITest, TheGameStillSeesTouchesThatClickButtons) {
  GameObject* canvas = MakeCanvas("UI");
  MakeButton("Play", canvas, {0, 0}, {200, 100}, Counter());
  auto* watcher = world.Create("Watcher")->AddComponent<UITouchWatcher>();
  Tap(540, 960);
  EXPECT_EQ(counter->pings, 1);
  EXPECT_EQ(watcher->began, 1) << "the UI does not eat the touch";
  EXPECT_EQ(watcher->ended, 1);
}

TEST_F(UITest, ButtonLooksGreyOrSwapSpriteWhileNotInteractable) {
  GameObject* canvas = MakeCanvas("UI");
  Button* b = MakeButton("Buy", canvas, {0, 0}, {200, 100}, Counter());
  auto* img = b->gameObject().GetComponent<Image>();
  img->sprite.SetName("button_primary");
  EXPECT_EQ(Draw().items.at(0).color, (Color{1, 1, 1, 1}));
  b->interactable = false;
  DrawItem d = Draw().items.at(0);
  EXPECT_EQ(d.color, Button::kDisabledTint);
  EXPECT_EQ(*d.sprite, "button_primary");
  b->disabledSprite.SetName("button_disabled");
  d = Draw().items.at(0);
  EXPECT_EQ(*d.sprite, "button_disabled");
  EXPECT_EQ(d.color, (Color{1, 1, 1, 1})) << "the disabled sprite is its own look";
  b->interactable = true;
  world.runtime().input.SetFrame({Touch{0, {540, 960}, {}, TouchPhase::Began}}, false);
  d = Draw().items.at(0);
  EXPECT_EQ(d.color, Button::kPressedTint) << "darker while held";
  world.runtime().input.Clear();
  EXPECT_EQ(Draw().items.at(0).color, (Color{1, 1, 1, 1})) << "a vanished finger releases it";

  // A preserved aspect is the shown sprite's, whichever it is.
  img->sprite.SetName("arrow_up");  // 200 x 200
  img->preserveAspect = true;
  ExpectVec(Draw().items.at(0).size, {100, 100}, "its own square sprite");
  b->interactable = false;
  ExpectVec(Draw().items.at(0).size, {200, 53.333f}, "the disabled sprite's shape");
  b->interactable = true;
  ExpectVec(Draw().items.at(0).size, {100, 100}, "its own again");
}

TEST_F(UITest, SlidersMoveTheirFillAndHandleAndFollowADrag) {
  GameObject* canvas = MakeCanvas("UI");
  RectTransform* bar = Rect("Bar", canvas, {0, 0}, {400, 40});  // x 340..740
  auto* slider = bar->gameObject().AddComponent<Slider>();
  // Both anchors start at the left edge and the size is zero, so the fill's width comes only from
  // anchorMax.x, which the slider sets to the value's share of its range.
  RectTransform* fill = Rect("Fill", &bar->gameObject(), {0, 0}, {0, 0}, {0, 0}, {0, 1});
  fill->gameObject().AddComponent<Image>();
  RectTransform* handle = Rect("Handle", &bar->gameObject(), {0, 0}, {40, 40});
  slider->fillRect = &fill->gameObject();
  slider->handleRect = &handle->gameObject();
  slider->minValue = 10;
  slider->maxValue = 20;
  PersistentCall call;
  call.target = &Counter()->gameObject();
  call.op = "Level";
  slider->onValueChanged.push_back(call);

  // The share is (15 - 10) / (20 - 10) = 0.5. On a bar 400 wide starting at x = 340, that is x =
  // 540. The layout picks up a directly written value, but only SetValue and drags call the
  // listeners.
  slider->value = 15;  // game code writes the value directly
  world.Frame();
  EXPECT_FLOAT_EQ(fill->anchorMax.x, 0.5f);
  ExpectVec(fill->screenMax, {540, 980}, "fill up to the value");
  ExpectVec(handle->ScreenCentre(), {540, 960}, "handle at the value");
  EXPECT_FLOAT_EQ(counter->lastLevel, -1) << "a direct write calls nobody";

  slider->SetValue(99);
  EXPECT_FLOAT_EQ(slider->value, 20) << "clamped";
  EXPECT_FLOAT_EQ(counter->lastLevel, 20);

  world.TouchFrame(TouchPhase::Began, 440, 960);
  // The touch lies (440 - 340) / 400 = 0.25 along the bar, so the value is 10 + 0.25 x 10 = 12.5.
  // A press sets the value at once, without waiting for a movement.
  EXPECT_FLOAT_EQ(slider->value, 12.5f);
  // The finger has left the bar, but the slider holds on to the drag it began: (640 - 340) / 400 =
  // 0.75 gives 17.5.
  world.TouchFrame(TouchPhase::Moved, 640, 500);  // off the bar: only x counts
  EXPECT_FLOAT_EQ(slider->value, 17.5f);
  world.TouchFrame(TouchPhase::Ended, 2000, 500);
  // x = 2000 is far past the bar's end at 740, so the value stops at the maximum.
  EXPECT_FLOAT_EQ(slider->value, 20);
  EXPECT_FLOAT_EQ(counter->lastLevel, 20);

  slider->interactable = false;
  // On a working slider this press would set the value to 12.5, so an unchanged 20 shows that it
  // was ignored.
  world.TouchFrame(TouchPhase::Began, 440, 960);
  world.TouchFrame(TouchPhase::Ended, 440, 960);
  EXPECT_FLOAT_EQ(slider->value, 20) << "a slider that is not interactable ignores drags";
}

// ---- Scene files -----------------------------------------------------------

TEST(UISceneTest, AMenuFromAFileLaysOutDrawsAndClicks) {
  test::TestWorld world(Fixture("menu.json"));
  Scene& s = world.scene();
  GameObject* play = s.Find("PlayButton");
  ASSERT_NE(play, nullptr);
  Vec2 mn, mx;
  // Asked before the first frame, so the rect has to be worked out on demand from the loaded
  // fields.
  ASSERT_TRUE(UISystem::ScreenRect(*play, mn, mx)) << "before any frame ran";
  ExpectVec(mn, {240, 680}, "button min");
  ExpectVec(mx, {840, 840}, "button max");
  Vec3 icon = s.Find("CoinIcon")->GetComponent<RectTransform>()->WorldPosition();
  EXPECT_NEAR(icon.x, -5, 1e-4f);
  EXPECT_NEAR(icon.y, 9.2f, 1e-4f);

  // The reference is taken before the frame and read after it. This works because the runtime
  // refills the same list.
  const DrawList& dl = world.runtime().drawList();
  world.Frame();
  ASSERT_EQ(dl.items.size(), 3u);  // icon, button, label; the blocker is inactive
  EXPECT_EQ(*dl.items[1].sprite, "button_primary");
  EXPECT_EQ(*dl.items[2].text, "PLAY");
  EXPECT_TRUE(dl.items[2].bold);

  auto* counter = s.Find("Counter")->GetComponent<UIClickCounter>();
  auto* echo = s.Find("Counter")->GetComponent<UIClickEcho>();
  // The middle of the button's rect: x 240 to 840 and y 680 to 840.
  world.TouchFrame(TouchPhase::Began, 540, 760);
  world.TouchFrame(TouchPhase::Ended, 540, 760);
  EXPECT_EQ(counter->total, 2) << "named component, with its argument";
  EXPECT_EQ(counter->pings, 1) << "no type named: every component that has the op";
  EXPECT_EQ(echo->pings, 1);

  s.FindIncludingInactive("Blocker")->SetActive(true);
  world.TouchFrame(TouchPhase::Began, 540, 760);
  world.TouchFrame(TouchPhase::Ended, 540, 760);
  EXPECT_EQ(counter->total, 2) << "the panel laid over the menu blocks it";

  // The runner's state dump reads the click list back in the file's form.
  const FieldInfo* f = play->GetComponent<Button>()->Type().FindField("onClick");
  // Writes the field through its type description, so the test sees the same form that a scene
  // file uses.
  Json j = f->write(*play->GetComponent<Button>());
  EXPECT_EQ(j[0]["target"]["ref"], "Counter");
  EXPECT_EQ(j[0]["component"], "UIClickCounter");
  EXPECT_EQ(j[0]["arg"], 2);
  // The second call has no argument, and its key is left out altogether. Written back as some
  // value, it would fail the check that "Ping" takes no argument.
  EXPECT_FALSE(j[1].contains("arg"));
}

TEST(UISceneTest, BadClickListsAreLoadErrorsNamingTheButtonAndTheOp) {
  test::TestWorld world;
  // Puts one call into an otherwise valid scene, so a load error can only come from that call. The
  // file name is passed just for the messages, as the text is built here.
  auto load = [&](const std::string& call) {
    std::string doc = R"({"objects": [
      {"id": "t", "name": "Target", "components": [{"type": "UIClickCounter"}]},
      {"name": "UI", "components": [{"type": "Canvas"}], "children": [
        {"name": "Buy", "components": [{"type": "RectTransform"},
          {"type": "Button", "onClick": [)" +
                      call + R"(]}]}]}]})";
    SceneLoader::LoadFromJson(world.runtime(), Json::parse(doc), "menu.json");
  };
  // The reference uses the object's id "t", while error messages show its name "Target", as the
  // cases below expect.
  EXPECT_NO_THROW(load(R"({"target": {"ref": "t"}, "op": "Rename", "arg": "x"})"));
  // Widening works in one direction only: an integer is accepted where a number is wanted, but 1.5
  // is refused where "Add" wants an integer.
  EXPECT_NO_THROW(load(R"({"target": {"ref": "t"}, "op": "Level", "arg": 3})"))
      << "ints are numbers";
  struct Case {
    const char* call;
    const char* says;
  } cases[] = {
      {R"({"target": {"ref": "nobody"}, "op": "Ping"})", "no object with id \"nobody\""},
      {R"({"target": {"ref": "t"}, "op": "Jump"})", "\"Jump\" on \"Target\": no component"},
      {R"({"target": {"ref": "t"}, "component": "Camera", "op": "Ping"})", "Camera has no such"},
      {R"({"target": {"ref": "t"}, "component": "Nope", "op": "Ping"})", "unknown component type"},
      {R"({"target": {"ref": "t"}, "component": "Button", "op": "Click"})", "has no Button"},
      {R"({"target": {"ref": "t"}, "op": "Add"})", "takes an integer, the call gives none"},
      {R"({"target": {"ref": "t"}, "op": "Add", "arg": 1.5})", "takes an integer"},
      {R"({"target": {"ref": "t"}, "op": "Ping", "arg": true})", "takes no argument"},
      {R"({"target": {"ref": "t"}, "op": "Rename", "arg": 4})", "takes a string"},
      {R"({"target": {"ref": "t"}, "op": "Ping", "when": 1})", "unknown key \"when\""},
      {R"({"op": "Ping"})", "needs a \"target\""},
      {R"("Ping")", "expected a call"},
  };
  for (const Case& k : cases) {
    try {
      load(k.call);
      ADD_FAILURE() << "loaded: " << k.call;
    } catch (const LoadError& e) {
      std::string m = e.what();
      EXPECT_NE(m.find("menu.json"), std::string::npos) << m;
      EXPECT_NE(m.find("\"Buy\""), std::string::npos) << "names the button: " << m;
      EXPECT_NE(m.find(k.says), std::string::npos) << m;
      // Parsed again to learn which op the message should name. The guard skips the last case,
      // which is a bare string and has no op.
      Json call = Json::parse(k.call);
      if (call.is_object() && call.contains("op")) {
        EXPECT_NE(m.find("\"" + call["op"].get<std::string>() + "\""), std::string::npos)
            << "names the operation: " << m;
      }
    }
  }
}

TEST(UISceneTest, CopiesOfATemplateClickTheirOwnTargets) {
  test::TestWorld world;
  Scene& s = world.scene();
  GameObject* canvas = s.CreateObject("UI");
  canvas->AddComponent<Canvas>();
  GameObject* tmpl = s.CreateTemplate("Card");
  // The copy is centred on the canvas, so its 200 x 200 rect covers the tap at (540, 960).
  tmpl->AddComponent<RectTransform>()->sizeDelta = {200, 200};
  tmpl->AddComponent<UIClickCounter>();
  auto* b = tmpl->AddComponent<Button>();
  PersistentCall call;
  // The template's button targets the template itself. Instantiate has to redirect that reference
  // to the copy, or the click would be counted on the template, as the last check would show.
  call.target = tmpl;
  call.op = "Ping";
  b->onClick.push_back(call);
  GameObject* copy = s.Instantiate(*tmpl, canvas);
  world.TouchFrame(TouchPhase::Began, 540, 960);
  world.TouchFrame(TouchPhase::Ended, 540, 960);
  EXPECT_EQ(copy->GetComponent<UIClickCounter>()->pings, 1);
  EXPECT_EQ(tmpl->GetComponent<UIClickCounter>()->pings, 0);
}

TEST(UISceneTest, BadUIValuesAreLoadErrors) {
  test::TestWorld world;
  struct Case {
    const char* component;
    const char* says;
  } cases[] = {
      {R"({"type": "Canvas", "matchWidthOrHeight": 2})", "matchWidthOrHeight"},
      {R"({"type": "Canvas", "referenceResolution": [0, 1920]})", "referenceResolution"},
      {R"({"type": "Slider", "minValue": 5, "maxValue": 1})", "maxValue"},
      {R"({"type": "Slider", "fillRect": {"ref": "Plain"}})", "has no RectTransform"},
      {R"({"type": "Image", "fillAmount": 1.5})", "fillAmount"},
      {R"({"type": "Text", "alignH": 3})", "alignH"},
      {R"({"type": "RatioFitter", "aspectRatio": 0})", "aspectRatio"},
      {R"({"type": "Slider", "onValueChanged": [{"target": {"ref": "Plain"}, "op": "Ping"}]})",
       "onValueChanged[0]"},
  };
  for (const Case& k : cases) {
    // "Plain" has no components, so it serves as the target that lacks a RectTransform and the op
    // "Ping". The component under test is added to a second object that does have a rect.
    std::string doc = std::string(R"({"objects": [{"name": "Plain"},
      {"name": "UI", "components": [{"type": "RectTransform"}, )") +
                      k.component + "]}]}";
    try {
      SceneLoader::LoadFromJson(world.runtime(), Json::parse(doc), "hud.json");
      ADD_FAILURE() << "loaded: " << k.component;
    } catch (const LoadError& e) {
      // Only LoadError is caught, so an exception of another type fails the test. The message must
      // name the offending field or, for a click list, the entry's index.
      EXPECT_NE(std::string(e.what()).find(k.says), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace groove
