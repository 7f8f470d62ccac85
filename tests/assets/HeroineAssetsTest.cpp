// The heroine's and the plane's generated assets load through the engine's
// loader and carry every state and event the game relies on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "freefall/PlayerScript.h"
#include "support/TestWorld.h"

namespace groove {
namespace {

// A one-off scene file holding instances of the given prefabs.
class TinyScene {
 public:
  // Two prefabs a and b give {"name": "tiny", "objects": [{"prefab": "a"},{"prefab": "b"}]}. The
  // stream closes when the constructor ends, so the file is complete before anyone asks for its
  // path.
  explicit TinyScene(const std::vector<std::string>& prefabs) {
    static int counter = 0;
    // The process id keeps test processes running side by side apart, and the counter keeps scenes
    // within one process apart.
    path_ =
        (std::filesystem::temp_directory_path() / ("heroine-assets-" + std::to_string(::getpid()) +
                                                   "-" + std::to_string(++counter) + ".json"))
            .string();
    std::ofstream out(path_);
    out << R"({"name": "tiny", "objects": [)";
    for (size_t i = 0; i < prefabs.size(); ++i)
      out << (i ? "," : "") << R"({"prefab": ")" << prefabs[i] << R"("})";
    out << "]}";
  }
  ~TinyScene() { std::filesystem::remove(path_); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Counts the heroine's battle and run events beside her PlayerScript.
class HeroineEventProbe : public Component {
 public:
  // The op names must match the event names in the clips. An event reaches both this probe and
  // PlayerScript, so counting here does not take the event away from the game's own handler.
  static void Describe(Schema<HeroineEventProbe>& s) {
    s.Op("StartGame", &HeroineEventProbe::StartGame)
        .Op("FinalPoseTrigger", &HeroineEventProbe::FinalPoseTrigger)
        .Op("EnableYouWinPanel", &HeroineEventProbe::EnableYouWinPanel)
        .Op("ImSlowAnimation", &HeroineEventProbe::ImSlowAnimation)
        .Op("ImfastAnimation", &HeroineEventProbe::ImfastAnimation);
  }
  int startGame = 0, finalPose = 0, youWin = 0, slow = 0, fast = 0;
  void StartGame() { ++startGame; }
  void FinalPoseTrigger() { ++finalPose; }
  void EnableYouWinPanel() { ++youWin; }
  void ImSlowAnimation() { ++slow; }
  void ImfastAnimation() { ++fast; }
};
GROOVE_COMPONENT(HeroineEventProbe)

class HeroineAssetsTest : public ::testing::Test {
 protected:
  // Declared before the world on purpose: members are built in order, so the file exists when the
  // world loads it, and it is removed only after the world is gone.
  TinyScene file{{"prefabs/heroine.json", "prefabs/plane.json"}};
  test::TestWorld world{file.path()};
  GameObject* heroine() { return world.scene().FindWithTag("Player"); }
  Animator& animator() { return *heroine()->GetComponent<Animator>(); }
  // Adds the probe on first use and returns the same one after that. Events sent before the first
  // call are not counted, so a test must call this before it plays the clip it wants to count.
  HeroineEventProbe& probe() {
    if (!probe_) probe_ = heroine()->AddComponent<HeroineEventProbe>();
    return *probe_;
  }
  // Local z angle in degrees, relative to the parent part. The path must name an existing part,
  // since the result is used unchecked.
  float Rotation(const char* path) { return heroine()->FindChild(path)->localEulerAngles.z; }
  // Seconds of 1/60 s frames.
  void Seconds(double s) { world.Frames(static_cast<int>(s * 60 + 0.5)); }

 private:
  HeroineEventProbe* probe_ = nullptr;
};

TEST_F(HeroineAssetsTest, HeroineIsTheTaggedPlayerWithBodyAndScript) {
  GameObject* h = heroine();
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->name, "Heroine");
  ASSERT_NE(h->GetComponent<Animator>(), nullptr);
  EXPECT_TRUE(h->GetComponent<Animator>()->unscaledTime);
  ASSERT_NE(h->GetComponent<Rigidbody2D>(), nullptr);
  EXPECT_EQ(h->GetComponent<Rigidbody2D>()->gravityScale, 0);
  auto* box = h->GetComponent<BoxCollider2D>();
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->isTrigger);
  EXPECT_NE(h->GetComponent<PlayerScript>(), nullptr);
}

// The box around what a renderer draws: its sprite's rectangle, turned by
// the object's world angle about the pivot (the rig is not scaled).
void DrawnBox(const SpriteRenderer& r, AssetLibrary& assets, Vec2& lo, Vec2& hi) {
  const SpriteInfo& info = assets.Info(r.sprite);
  const Vec2 size = r.DrawSize();
  const float px = r.flipX ? 1 - info.pivot.x : info.pivot.x;
  const float py = r.flipY ? 1 - info.pivot.y : info.pivot.y;
  const float a = r.gameObject().rotation() * 3.14159265f / 180;
  const Vec2 at = r.gameObject().position().xy();
  lo = {1e9f, 1e9f};
  hi = {-1e9f, -1e9f};
  for (float fx : {-px, 1 - px})
    for (float fy : {-py, 1 - py}) {
      const Vec2 c{fx * size.x, fy * size.y};
      const Vec2 w{at.x + c.x * std::cos(a) - c.y * std::sin(a),
                   at.y + c.x * std::sin(a) + c.y * std::cos(a)};
      lo = {std::min(lo.x, w.x), std::min(lo.y, w.y)};
      hi = {std::max(hi.x, w.x), std::max(hi.y, w.y)};
    }
}

// The hit box follows the rule the generator places it by: centred on her
// origin, which the rig is lifted to put mid-body; it covers her torso and
// stays inside what is drawn of her, so that a contact is one the player
// sees (a box wider than her would kill her on a miss, one off her trunk let
// things pass through her).
TEST_F(HeroineAssetsTest, HitBoxIsCentredMidBodyOverTheTorsoAndInsideTheFigure) {
  GameObject* h = heroine();
  ASSERT_NE(h, nullptr);
  world.Frames(1);
  auto* box = h->GetComponent<BoxCollider2D>();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->offset, Vec2{});
  Vec2 lo, hi;
  box->Bounds(lo, hi);
  Vec2 figureLo{1e9f, 1e9f}, figureHi{-1e9f, -1e9f}, torsoLo, torsoHi;
  bool torso = false;
  std::vector<GameObject*> open{h};
  while (!open.empty()) {
    GameObject* o = open.back();
    open.pop_back();
    for (GameObject* c : o->children()) open.push_back(c);
    auto* r = o->GetComponent<SpriteRenderer>();
    if (!r || r->sprite.empty() || !o->activeInHierarchy()) continue;
    Vec2 a, b;
    DrawnBox(*r, world.runtime().assets(), a, b);
    figureLo = {std::min(figureLo.x, a.x), std::min(figureLo.y, a.y)};
    figureHi = {std::max(figureHi.x, b.x), std::max(figureHi.y, b.y)};
    if (o->name == "torso") {
      torso = true;
      torsoLo = a;
      torsoHi = b;
    }
  }
  ASSERT_TRUE(torso) << "no drawn torso";
  // Mid-body: her origin halves the drawn figure's height within a tenth of it.
  const float height = figureHi.y - figureLo.y;
  EXPECT_NEAR((figureLo.y + figureHi.y) / 2, h->position().y, height / 10);
  EXPECT_LE(lo.x, torsoLo.x);
  EXPECT_LE(lo.y, torsoLo.y);
  EXPECT_GE(hi.x, torsoHi.x);
  EXPECT_GE(hi.y, torsoHi.y);
  EXPECT_GE(lo.x, figureLo.x);
  EXPECT_GE(lo.y, figureLo.y);
  EXPECT_LE(hi.x, figureHi.x);
  EXPECT_LE(hi.y, figureHi.y);
}

TEST_F(HeroineAssetsTest, EveryRigPartIsARendererInItsParentWithTheRigDrawOrder) {
  GameObject* h = heroine();
  ASSERT_NE(h, nullptr);
  struct Part {
    const char* path;
    const char* sprite;  // null: an outfit slot
    // Relative to the rig: the renderer's sortingOrder is 100 plus this, so the torso's 7 is
    // expected as 107.
    int order;
    bool flip;
  };
  const Part parts[] = {
      {"Body/torso", "heroine_torso", 7, false},
      {"Body/torso/torso_outfit", "outfit_basic_torso", 8, false},
      {"Body/torso/cape", nullptr, 0, false},
      {"Body/torso/tail", nullptr, 2, false},
      {"Body/torso/head", "heroine_head", 9, false},
      {"Body/torso/head/hair", "heroine_hair", 1, false},
      {"Body/torso/head/head_outfit", "heroine_goggles", 10, false},
      {"Body/torso/leg_upper_l", "heroine_leg_upper", 3, false},
      {"Body/torso/leg_upper_l/leg_lower_l", "heroine_leg_lower", 4, true},
      {"Body/torso/leg_upper_r", "heroine_leg_upper", 5, false},
      {"Body/torso/leg_upper_r/leg_lower_r", "heroine_leg_lower", 6, false},
      {"Body/torso/arm_upper_l", "heroine_arm_upper", 11, false},
      {"Body/torso/arm_upper_l/arm_lower_l", "heroine_arm_lower", 12, false},
      {"Body/torso/arm_upper_r", "heroine_arm_upper", 13, false},
      {"Body/torso/arm_upper_r/arm_lower_r", "heroine_arm_lower", 14, false},
  };
  for (const Part& p : parts) {
    // Names the part in each failure message, as the checks in the loop are the same for all of
    // them.
    SCOPED_TRACE(p.path);
    GameObject* go = h->FindChild(p.path);
    ASSERT_NE(go, nullptr);
    auto* sr = go->GetComponent<SpriteRenderer>();
    ASSERT_NE(sr, nullptr);
    EXPECT_EQ(sr->sortingOrder, 100 + p.order);
    EXPECT_EQ(sr->flipX, p.flip);
    // A slot without a sprite must still exist and have a renderer, because other outfits fill it;
    // only its object is switched off.
    if (p.sprite) {
      EXPECT_EQ(sr->sprite.name, p.sprite);
      EXPECT_TRUE(go->activeSelf());
    } else {
      EXPECT_FALSE(go->activeSelf());  // the basic outfit leaves cape and tail empty
    }
  }
  // The shoulder sits where the rig puts it in the torso's frame.
  EXPECT_NEAR(h->FindChild("Body/torso/arm_upper_r")->localPosition.x, 0.15, 1e-4);
  EXPECT_NEAR(h->FindChild("Body/torso/arm_upper_r")->localPosition.y, 0.38, 1e-4);
}

TEST_F(HeroineAssetsTest, EveryStateTheGamePlaysIsInTheController) {
  const char* states[] = {"Idle",
                          "Idle Fox",
                          "Getting Ready",
                          "Getting Ready Fox",
                          "Getting Ready Break Sky",
                          "Getting Ready Secret Dance",
                          "Falling Normal",
                          "Falling Normal Fox",
                          "Falling Normal Break",
                          "Falling Normal Secret",
                          "Falling Fast",
                          "Falling Fast Fox",
                          "Falling Fast Break",
                          "Falling Fast Secret",
                          "New Record",
                          "Lose",
                          "The Spin Pose 1",
                          "The Spin Pose 2",
                          "The Spin Pose 3 Final",
                          "Fox Pose 1",
                          "Fox Pose 2",
                          "Fox Pose 3",
                          "Break Dance Pose 1",
                          "Break Dance Pose 2",
                          "Break Dance Pose 3",
                          "Break Dance Pose 4",
                          "Break Dance Pose Final",
                          "Secret Dance Pose 1",
                          "Secret Dance Pose 2",
                          "Secret Dance Pose 3",
                          "Secret Dance Pose 4",
                          "Secret Dance Pose Final",
                          "FadeOut",
                          "FadeIn"};
  // No Play comes before this frame, so it also shows that the controller enters Idle by itself.
  world.Frame();
  EXPECT_EQ(animator().CurrentStateName(), "Idle");
  for (const char* s : states) EXPECT_TRUE(animator().HasState(s)) << s;
}

// For each variant the event must fall between 0.9 s and 1.1 s after Play: none after 54 frames,
// exactly one after 12 more, and still one a second later.
TEST_F(HeroineAssetsTest, GettingReadyStartsTheRunOnceWhenSheHasJumped) {
  const char* variants[] = {"Getting Ready", "Getting Ready Fox", "Getting Ready Break Sky",
                            "Getting Ready Secret Dance"};
  auto* script = heroine()->GetComponent<PlayerScript>();
  for (const char* state : variants) {
    SCOPED_TRACE(state);
    probe().startGame = 0;
    // Any value but 0 would do: it lets the check below see that PlayerScript's own StartGame has
    // reset the count.
    script->fights = 7;
    // Going through Idle for a frame leaves the clip held from the previous variant, so each one
    // starts from the same state.
    animator().Play("Idle");
    world.Frame();
    animator().Play(state);
    Seconds(0.9);
    EXPECT_EQ(probe().startGame, 0);
    Seconds(0.2);
    EXPECT_EQ(probe().startGame, 1);
    EXPECT_EQ(script->fights, 0);  // PlayerScript.StartGame ran too
    Seconds(1.0);
    EXPECT_EQ(probe().startGame, 1);  // the clip holds; no second start
    // She ends in the falling look, so the fall that follows does not jump.
    EXPECT_NEAR(Rotation("Body/torso/arm_upper_l"), -105, 0.01);
  }
}

TEST_F(HeroineAssetsTest, FallingClipsTellTheScriptWhichFallIsOn) {
  auto* script = heroine()->GetComponent<PlayerScript>();
  // Taken before the first Play so the probe is already there when the event at the start of the
  // clip is sent.
  HeroineEventProbe& events = probe();
  animator().Play("Falling Fast Break");
  world.Frame();
  EXPECT_TRUE(script->fastAnimation);
  EXPECT_EQ(events.fast, 1);
  // Switching straight from the fast to the normal fall must clear the flag within one frame.
  animator().Play("Falling Normal Break");
  world.Frame();
  EXPECT_FALSE(script->fastAnimation);
  EXPECT_EQ(events.slow, 1);
  // The fall loops with a sway that stays near the falling pose.
  float lo = 1e9f, hi = -1e9f;
  // 150 frames are 2.5 s, sampled each frame to find both ends of the sway. The arm must move by 8
  // to 20 degrees in total, and the middle of its range must stay within 2 degrees of 105.
  for (int i = 0; i < 150; ++i) {
    world.Frame();
    float a = Rotation("Body/torso/arm_upper_r");
    lo = std::min(lo, a);
    hi = std::max(hi, a);
  }
  EXPECT_EQ(animator().CurrentStateName(), "Falling Normal Break");
  EXPECT_GT(hi - lo, 8);
  EXPECT_LT(hi - lo, 20);
  EXPECT_NEAR((hi + lo) / 2, 105, 2);
}

TEST_F(HeroineAssetsTest, PosesAreStruckOnRealTimeWhileTheWorldStandsStill) {
  // With the world's time stopped, only an animator on unscaled time can reach the pose, so angles
  // that arrive after 30 frames prove which clock drives it.
  world.runtime().time.timeScale = 0;
  animator().Play("The Spin Pose 1");
  Seconds(0.5);
  EXPECT_NEAR(Rotation("Body/torso/arm_upper_l"), -135, 0.01);
  EXPECT_NEAR(Rotation("Body/torso"), -8, 0.01);
}

// The final pose event must come later than 2.2 s after a pose is struck from its hold, but within
// 2.7 s. That leaves room for the 0.7 s and the 1.5 s wait checked below, and still ends the
// battle when no gesture follows.
TEST_F(HeroineAssetsTest, AGesturePoseOnlyEndsTheBattleAfterTheLongestWaitForAGesture) {
  const char* poses[] = {"The Spin Pose 2", "Fox Pose 1", "Break Dance Pose 4",
                         "Secret Dance Pose 4"};
  world.runtime().time.timeScale = 0;
  for (const char* pose : poses) {
    SCOPED_TRACE(pose);
    // Each pose is entered from Idle, so the hold of the one before cannot pass for a continued
    // clip.
    animator().Play("Idle");
    world.Frame();
    probe().finalPose = 0;
    animator().Play(pose);
    // The next gesture may come up to 1.5 s after the last one, and the
    // same pose played again within the clip continues it.
    Seconds(0.6);
    // Played 0.6 s into the clip, so this must not restart it: 1.5 s later, 2.1 s after the first
    // strike, the state is already the hold.
    animator().Play(pose);
    Seconds(1.5);
    EXPECT_EQ(probe().finalPose, 0);
    // Played again from its hold, the pose is struck afresh and the wait
    // starts over.
    EXPECT_EQ(animator().CurrentStateName(), std::string(pose) + " Hold");
    animator().Play(pose);
    // 132 frames counted from the second strike. If the hold had kept its old time instead of
    // starting over, the event would already have been sent by now.
    Seconds(0.7 + 1.5);
    EXPECT_EQ(probe().finalPose, 0);
    // No further gesture: the sequence was complete, the final pose follows.
    Seconds(0.5);
    EXPECT_EQ(probe().finalPose, 1);
  }
}

TEST_F(HeroineAssetsTest, FinalPosesSayFinalAtOnceAndOpenTheYouWonPanelWhenHeld) {
  const char* finals[] = {"The Spin Pose 3 Final", "Fox Pose 3", "Break Dance Pose Final",
                          "Secret Dance Pose Final"};
  world.runtime().time.timeScale = 0;
  for (const char* pose : finals) {
    SCOPED_TRACE(pose);
    // Each final pose is entered afresh from the fall, so the counters set to zero below see only
    // that pose's events.
    animator().Play("Falling Normal");
    world.Frame();
    probe().finalPose = probe().youWin = 0;
    animator().Play(pose);
    world.Frame();
    // The final pose event comes in the very first frame, while the panel event must wait until
    // the pose has been held.
    EXPECT_EQ(probe().finalPose, 1);
    EXPECT_EQ(probe().youWin, 0);
    // The battle plays the final pose again every step; it continues.
    for (int i = 0; i < 70; ++i) {
      // Playing the current state must leave its time alone. If each call restarted the clip, the
      // first event would be counted again every frame and the later panel event would never be
      // reached. 70 calls after the first frame cover about 1.2 s.
      animator().Play(pose);
      world.Frame();
    }
    EXPECT_EQ(probe().finalPose, 1);
    EXPECT_EQ(probe().youWin, 1);
  }
}

// The outfit belongs to the move: each look sets its own pieces and must also switch off those it
// does not use, or the fox tail would remain under the secret cape. New Record is the exception
// here and keeps what she wore.
TEST_F(HeroineAssetsTest, OutfitsFollowTheMoveAndTheGameOverLooksKeepThem) {
  GameObject* h = heroine();
  // The sprite's name is read even when its object is off, so slots that can be empty are checked
  // with the lambda below as well.
  auto sprite = [&](const char* path) {
    return h->FindChild(path)->GetComponent<SpriteRenderer>()->sprite.name;
  };
  auto on = [&](const char* path) { return h->FindChild(path)->activeSelf(); };
  animator().Play("Falling Normal Fox");
  world.Frame();
  EXPECT_EQ(sprite("Body/torso/torso_outfit"), "outfit_fox_torso");
  EXPECT_EQ(sprite("Body/torso/head/head_outfit"), "outfit_fox_ears");
  EXPECT_TRUE(on("Body/torso/tail"));
  EXPECT_EQ(sprite("Body/torso/tail"), "outfit_fox_tail");
  EXPECT_FALSE(on("Body/torso/cape"));
  animator().Play("New Record");
  // Half a second into the clip, not just its first frame, so a later key that changed the outfit
  // would show as well.
  Seconds(0.5);
  EXPECT_EQ(sprite("Body/torso/torso_outfit"), "outfit_fox_torso");
  EXPECT_TRUE(on("Body/torso/tail"));
  // Straight from the fox look, with no Idle between, so the tail must be switched off by this
  // move's own look.
  animator().Play("Secret Dance Pose 1");
  world.Frame();
  EXPECT_TRUE(on("Body/torso/cape"));
  EXPECT_FALSE(on("Body/torso/tail"));
  EXPECT_EQ(sprite("Body/torso/head/head_outfit"), "outfit_secret_visor");
  // Back to the basic look: goggles instead of the visor, and an empty cape slot.
  animator().Play("Idle");
  world.Frame();
  EXPECT_EQ(sprite("Body/torso/head/head_outfit"), "heroine_goggles");
  EXPECT_FALSE(on("Body/torso/cape"));
}

TEST_F(HeroineAssetsTest, TheBossGripDimsHerAndAnyLaterLookRestoresHer) {
  // The head stands in for the whole figure here; the other parts' colours are not checked.
  auto alpha = [&] {
    return heroine()->FindChild("Body/torso/head")->GetComponent<SpriteRenderer>()->color.a;
  };
  animator().Play("FadeOut");
  Seconds(0.6);
  EXPECT_LT(alpha(), 0.5f);
  animator().Play("Falling Normal");  // a won boss battle goes straight back to the fall
  // A single frame is enough: the colour must be set at once by the new look, not faded back.
  world.Frame();
  EXPECT_FLOAT_EQ(alpha(), 1.f);
}

TEST_F(HeroineAssetsTest, PlaneBobsWhenParkedAndFliesOffTheTopLeftOnState1) {
  GameObject* plane = world.scene().Find("Plane");
  ASSERT_NE(plane, nullptr);
  auto* anim = plane->GetComponent<Animator>();
  // The animation moves this child and not the plane's root, so the checks read its local
  // position.
  GameObject* picture = plane->FindChild("Sprite");
  float lo = 1e9f, hi = -1e9f;
  // 130 frames are a little over 2 s. The lowest and highest points are kept so that the bob is
  // measured wherever in its cycle the clip starts.
  for (int i = 0; i < 130; ++i) {
    world.Frame();
    lo = std::min(lo, picture->localPosition.y);
    hi = std::max(hi, picture->localPosition.y);
  }
  EXPECT_EQ(anim->CurrentStateName(), "Parked");
  EXPECT_GT(hi - lo, 0.1f);
  EXPECT_LT(hi - lo, 0.3f);
  // The flight is started through the controller's integer parameter, not by Play, so this also
  // covers the transitions there and back.
  anim->SetInteger("State", 1);
  Seconds(2);
  EXPECT_EQ(anim->CurrentStateName(), "Fly Away");
  EXPECT_LT(picture->localPosition.x, -10);
  EXPECT_GT(picture->localPosition.y, 8);
  anim->SetInteger("State", 0);
  Seconds(0.1);
  EXPECT_EQ(anim->CurrentStateName(), "Parked");
  // Only x is checked after the return, because the parked bob keeps moving y.
  EXPECT_NEAR(picture->localPosition.x, 0, 1e-4);
}

}  // namespace
}  // namespace groove
