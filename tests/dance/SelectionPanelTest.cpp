// Picking the move of the run in the selection panel, the HUD slot that
// shows it, the tutorial hand's events, and the data checks on load.
#include <gtest/gtest.h>

#include <string>

#include "dance/DanceRig.h"
#include "dance/GotSelected.h"
#include "dance/TutorialHand.h"
#include "engine/core/Json.h"
#include "engine/core/SceneLoader.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace groove {
namespace {

using test::DanceRig;

struct PickCase {
  // Name of the entry's object in the scene, used to find the button to tap.
  const char* entry;
  int id;
  int minCoins, maxCoins;
  bool shield;
  // Expected currentStoryReward; in the cases below it equals the move's id.
  int story;
  float bossSeconds;
  // Name of the animator state the heroine must be in once the pick is made.
  const char* gettingReady;
};

class PickTest : public ::testing::TestWithParam<PickCase> {};

// The entry's button is pressed and released on the screen, as a player
// does it.
TEST_P(PickTest, TapOnAnEntryAppliesTheMoveAndGetsTheHeroineReady) {
  const PickCase c = GetParam();
  DanceRig rig;
  // All four moves are owned, so every case starts from the same ownership whatever the scene file
  // holds.
  rig.dance->danceMovesAquired.assign(4, true);
  GameObject* selection = rig.world.scene().FindIncludingInactive("DanceMoveSelectionPanel");
  // The panel has to be active for a frame before the entry's screen position is read, or the tap
  // could miss the button.
  selection->SetActive(true);
  rig.world.Frame();  // laid out
  GameObject* entry = rig.world.scene().Find(c.entry);
  ASSERT_NE(entry, nullptr);
  const Vec2 at = entry->GetComponent<RectTransform>()->ScreenCentre();
  rig.world.TouchFrame(TouchPhase::Began, at.x, at.y);
  rig.world.TouchFrame(TouchPhase::Ended, at.x, at.y);

  // No frame runs after the release, so the whole pick, down to the heroine's animation, must take
  // effect in the frame that ends the touch.
  EXPECT_EQ(rig.panel->danceMoveIDSlot1, c.id);
  EXPECT_TRUE(rig.panel->isSlot1Used);
  EXPECT_EQ(rig.dance->minCoinsRange, c.minCoins);
  EXPECT_EQ(rig.dance->maxCoinsRange, c.maxCoins);
  EXPECT_EQ(rig.dance->activateBreakDanceShield, c.shield);
  EXPECT_EQ(rig.gm->currentStoryReward, c.story);
  EXPECT_EQ(rig.gm->timeForBossBattle, c.bossSeconds);
  EXPECT_EQ(rig.dance->currentDanceMove, c.id + 4) << "a clear screen: the boss list, for now";
  EXPECT_EQ(rig.gm->sfx2->clip.name, "sfx_click");
  EXPECT_FALSE(selection->activeSelf());
  EXPECT_FALSE(rig.world.scene().FindIncludingInactive("Menu")->activeSelf());
  EXPECT_TRUE(rig.world.scene().FindIncludingInactive("HUD")->activeSelf());
  EXPECT_EQ(rig.heroineAnimator->CurrentStateName(), c.gettingReady);
}

// DanceRig::UseMove repeats the coin ranges and the shield rule of these cases, so a change here
// has to be made there too.
INSTANTIATE_TEST_SUITE_P(
    Moves, PickTest,
    ::testing::Values(PickCase{"DanceMoveBasic", 0, 1, 5, false, 0, 35, "Getting Ready"},
                      PickCase{"DanceMoveFox", 1, 5, 10, false, 1, 45, "Getting Ready Fox"},
                      PickCase{"DanceMoveBreak", 2, 1, 5, true, 2, 50, "Getting Ready Break Sky"},
                      PickCase{"DanceMoveSecret", 3, 1, 5, true, 3, 80,
                               "Getting Ready Secret Dance"}));

TEST(SlotTest, SlotShowsThePickedMoveUntilADeathHidesIt) {
  DanceRig rig;
  GameObject* slot = rig.world.scene().FindIncludingInactive("MoveSlot1");
  Image* icon = rig.world.scene().FindIncludingInactive("MoveSlot1Icon")->GetComponent<Image>();
  EXPECT_EQ(rig.panel->danceMoveIDSlot1, DanceMovesPanel::kNoMove);
  EXPECT_FALSE(slot->activeSelf());
  // Calls the entry's handler directly, since the panel is closed and cannot be tapped. The slot
  // is then checked a frame later, because it follows isSlot1Used as frames run.
  rig.world.scene().FindIncludingInactive("DanceMoveFox")->GetComponent<GotSelected>()->Selected();
  rig.world.Frame();
  EXPECT_TRUE(slot->activeSelf());
  EXPECT_EQ(icon->sprite.name, "move_fox");
  rig.panel->isSlot1Used = false;  // what a death does
  rig.world.Frame();
  EXPECT_FALSE(slot->activeSelf());
  EXPECT_EQ(rig.panel->danceMoveIDSlot1, 1) << "a retry runs with the same move";
  EXPECT_FALSE(rig.world.scene().FindIncludingInactive("MoveSlot2")->activeSelf());
}

TEST(PickTest, CreationOwnsTheBasicMoveWhateverTheSceneSays) {
  DanceRig rig;
  DanceMovesManager& d = *rig.dance;
  d.danceMovesAquired = {false, false, true, false};
  // Runs the waking step a second time, over the values just set. Only the first entry may change;
  // the unowned 1 and 3 and the owned 2 must survive.
  d.Awake();
  EXPECT_EQ(d.danceMovesAquired, (std::vector<bool>{true, false, true, false}));
  EXPECT_EQ(d.currentAnimationState, DanceMovesManager::ZephAnimationStates::BattleNotStarted);
}

// ---- the tutorial hand ----

class TutorialHandStateTest : public ::testing::TestWithParam<int> {};

TEST_P(TutorialHandStateTest, FadeInEndsInTheLessonsGesture) {
  const int lesson = GetParam();
  DanceRig rig;
  Animator& hand = *rig.gm->tutorialHandAnimator;
  // Set before the fade starts, because the end of the fade reads the lesson to choose the next
  // state: lesson 0 leads to 3, lesson 2 to 5.
  rig.gm->tutorialPhase = lesson;
  hand.SetInteger("State", TutorialHand::kFadeIn);
  rig.world.Frame();
  EXPECT_EQ(hand.CurrentStateName(), "FadeIn");
  rig.Seconds(0.5);
  EXPECT_EQ(hand.GetInteger("State"), lesson + 3);
  EXPECT_EQ(hand.gameObject().GetComponent<TutorialHand>()->currentNeededAnimation, lesson + 3);
  // The integer changes first and the animator follows it in the next frame, hence the extra one
  // before the state name is checked.
  rig.world.Frame();
  EXPECT_EQ(hand.CurrentStateName(), "Lesson " + std::to_string(lesson));
}

INSTANTIATE_TEST_SUITE_P(Lessons, TutorialHandStateTest, ::testing::Values(0, 1, 2));

TEST(TutorialHandStateTest, HideGoesBackToIdle) {
  DanceRig rig;
  Animator& hand = *rig.gm->tutorialHandAnimator;
  hand.SetInteger("State", TutorialHand::kHide);
  rig.world.Frame();
  EXPECT_EQ(hand.CurrentStateName(), "Hide");
  EXPECT_EQ(hand.gameObject().GetComponent<Image>()->color.a, 0) << "gone at once";
  rig.Seconds(0.4);
  EXPECT_EQ(hand.GetInteger("State"), TutorialHand::kIdle);
  EXPECT_EQ(hand.CurrentStateName(), "Idle");
}

// ---- data checks ----

std::string LoadErrorOf(const Json& components) {
  Runtime runtime;
  // The smallest scene that carries the components: one object, whose name and file name the error
  // messages are expected to repeat.
  Json doc = {{"name", "bad"}, {"objects", {{{"name", "DanceMoves"}, {"components", components}}}}};
  try {
    // Only LoadError is caught, so an exception of another kind escapes and fails the test.
    SceneLoader::LoadFromJson(runtime, doc, "bad.json");
  } catch (const LoadError& e) {
    return e.what();
  }
  // Reached when loading raised no LoadError; the test's last check uses this to accept a good
  // scene.
  return "";
}

TEST(DanceDataTest, BadSceneValuesAreLoadErrorsSayingWhere) {
  struct Case {
    Json component;
    // A fragment the message must contain, not the whole text, so the wording around it may
    // change.
    const char* says;
  };
  // One case for each rule: an unknown word, a word in the wrong case, two lists of the wrong
  // length, and an id one past the last move, 3. Bad words are reported with their index in the
  // list.
  const Case cases[] = {
      {{{"type", "DanceMovesManager"}, {"bossGesturesToPerformDM1", {"up", "jump"}}},
       "bossGesturesToPerformDM1[1]: \"jump\" is not a gesture"},
      {{{"type", "DanceMovesManager"}, {"gesturesToPerformDM0", {"Up"}}},
       "gesturesToPerformDM0[0]"},
      {{{"type", "DanceMovesManager"}, {"danceMovesAquired", {true, false}}},
       "danceMovesAquired: needs 4 entries"},
      {{{"type", "DanceMovesManager"}, {"Poses", {"pose_0", "pose_1"}}}, "Poses: needs 12"},
      {{{"type", "GotSelected"}, {"danceMoveID", 4}}, "danceMoveID: 4 is no dance move"},
  };
  for (const Case& c : cases) {
    const std::string what = LoadErrorOf(Json::array({c.component}));
    EXPECT_NE(what.find(c.says), std::string::npos) << what;
    EXPECT_NE(what.find("bad.json"), std::string::npos) << what;
    EXPECT_NE(what.find("DanceMoves"), std::string::npos) << what;
  }
  // The counterpart to the bad cases: all four valid words load without an error, so the check
  // does not reject too much.
  EXPECT_EQ(LoadErrorOf(Json::array({{{"type", "DanceMovesManager"},
                                      {"gesturesToPerformDM2", {"up", "down", "left", "right"}}}})),
            "");
}

}  // namespace
}  // namespace groove
