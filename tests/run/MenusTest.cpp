// The menus in the real game scene: the back key in every state, the pause
// and its mends, leaving the game, credits, vibration, the announcements,
// the sound settings and what losing the foreground does.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Runtime.h"
#include "engine/platform/Platform.h"
#include "run/GameSceneRig.h"
#include "run/SettingsManager.h"

namespace groove {
namespace {

using test::GameSceneRig;
using BackKey = MyGameManager::BackPhoneKeyState;

// What one back press does, by the state the menus left it in.
struct BackCase {
  const char* name;
  // Runs after the announcements are dismissed and before the back press, to bring the menus into
  // the state under test.
  std::function<void(GameSceneRig&)> open;
  std::function<void(GameSceneRig&)> check;  // after the press
};

// Each row gets its own rig, so a panel or key state left open by one case cannot change what the
// press does in the next.
TEST(MenusTest, TheBackKeyActsByItsState) {
  const BackCase cases[] = {
      {"menu: the exit confirmation", [](GameSceneRig&) {},
       [](GameSceneRig& r) {
         EXPECT_TRUE(r.Shown("ExitPanel"));
         EXPECT_EQ(r.gm->backPhoneKeyState, BackKey::NotApplicable);
         // The first press left the state at NotApplicable. A second one must neither close the
         // question nor answer it; the No button brings CanExitGame back.
         r.world.BackFrame();  // further presses wait for the answer
         EXPECT_TRUE(r.Shown("ExitPanel"));
         EXPECT_EQ(r.gm->backPhoneKeyState, BackKey::NotApplicable);
         r.Tap("ExitNo");
         EXPECT_FALSE(r.Shown("ExitPanel"));
         EXPECT_EQ(r.gm->backPhoneKeyState, BackKey::CanExitGame);
       }},
      {"menu during a re-watch: nothing", [](GameSceneRig& r) { r.gm->reWatchStory = true; },
       [](GameSceneRig& r) {
         EXPECT_FALSE(r.Shown("ExitPanel"));
         EXPECT_EQ(r.gm->backPhoneKeyState, BackKey::CanExitGame);
       }},
      {"selection panel: closes it", [](GameSceneRig& r) { r.Tap("StartButton"); },
       [](GameSceneRig& r) {
         EXPECT_FALSE(r.Shown("DanceMoveSelectionPanel"));
         EXPECT_EQ(r.gm->backPhoneKeyState, BackKey::CanExitGame);
       }},
      {"store: closes it", [](GameSceneRig& r) { r.Tap("StoreButton"); },
       [](GameSceneRig& r) {
         // 2 is the animator state the store is left in after closing; with the store open it is
         // 1, as the rewarded-video case checks.
         EXPECT_EQ(r.StoreState(), 2);
         EXPECT_EQ(r.gm->backPhoneKeyState, BackKey::CanExitGame);
       }},
      {"re-watch panel: closes it", [](GameSceneRig& r) { r.gm->OpenReWatchPanel(); },
       [](GameSceneRig& r) { EXPECT_FALSE(r.gm->reWatchPanel->activeSelf()); }},
      {"rewarded-video question: nothing",
       [](GameSceneRig& r) {
         // The question sits two levels deep: store, coins tab, video button. The frames in
         // between give the store and page animators time before Tap aims at a button's current
         // rectangle.
         r.Tap("StoreButton");
         r.world.Frames(30);
         r.Tap("CoinsTabButton");
         r.world.Frames(20);
         r.Tap("VideoRewardButton");
       },
       [](GameSceneRig& r) {
         EXPECT_TRUE(r.Shown("RewardsVideoConfirmationPanel"));
         // The store must still be open behind the question, so the press did not fall through to
         // closing it.
         EXPECT_EQ(r.StoreState(), 1);
         EXPECT_FALSE(r.Shown("ExitPanel"));
         EXPECT_EQ(r.gm->backPhoneKeyState, BackKey::NotApplicable);
       }},
      {"a run: nothing", [](GameSceneRig& r) { r.StartRun(); },
       [](GameSceneRig& r) {
         EXPECT_FALSE(r.Shown("ExitPanel"));
         // The press does not pause the run either; it goes on as before.
         EXPECT_TRUE(r.gm->gameStarted);
       }},
      {"pause with nothing open: the exit confirmation",
       [](GameSceneRig& r) {
         r.StartRun();
         r.Tap("PauseButton");
       },
       [](GameSceneRig& r) {
         EXPECT_TRUE(r.Shown("PausePanel"));
         // The confirmation opens on top of the pause, which stays. Answering No would otherwise
         // have no pause panel to return to.
         EXPECT_TRUE(r.Shown("ExitPanel"));
       }},
  };
  for (const BackCase& c : cases) {
    SCOPED_TRACE(c.name);
    GameSceneRig r;
    r.Tap("AnnouncementsOk");
    c.open(r);
    r.world.BackFrame();
    c.check(r);
  }
}

struct PauseCase {
  const char* name;
  std::function<void(GameSceneRig&)> before;
  float scaleAfterResume;  // -1: the default time scale
  // False for the menu row: pausing where no run was going must not start one on resume.
  bool runningAfterResume;
};

TEST(MenusTest, PauseAndResumeFromTheMenuAndFromARun) {
  const PauseCase cases[] = {
      {"menu", [](GameSceneRig&) {}, -1, false},
      {"free fall", [](GameSceneRig& r) { r.StartRun(); }, -1, true},
      {"a drill dive at 3",
       [](GameSceneRig& r) {
         r.StartRun();
         // Resuming does not bring the 3 back. The row asks for the default scale, so a pause ends
         // the dive's speed-up.
         r.world.runtime().time.timeScale = 3;
       },
       -1, true},
      // The battle's world stays stopped, or enemies would fall on through it.
      {"a normal battle",
       [](GameSceneRig& r) {
         r.StartRun();
         r.danceMoves->danceBattleStarted = true;
         r.world.runtime().time.timeScale = 0;
       },
       0, true},
  };
  for (const PauseCase& c : cases) {
    SCOPED_TRACE(c.name);
    GameSceneRig r;
    r.Tap("AnnouncementsOk");
    c.before(r);
    Time& t = r.world.runtime().time;
    r.gm->PauseGame();
    EXPECT_TRUE(r.Shown("PausePanel"));
    // Pausing clears gameStarted even in a run, so the flag alone cannot tell a paused run from
    // the menu. Resuming still has to restore it for the three run rows and leave it false for the
    // menu row.
    EXPECT_FALSE(r.gm->gameStarted);
    EXPECT_EQ(t.timeScale, 0);
    EXPECT_EQ(t.targetFrameRate, 15);
    r.world.Frames(5);
    r.Tap("ResumeButton");
    EXPECT_FALSE(r.Shown("PausePanel"));
    EXPECT_EQ(t.targetFrameRate, 60);
    // A negative entry stands for the manager's default scale. Zero is a real expectation here,
    // for the battle row, so it could not serve as the marker.
    EXPECT_EQ(t.timeScale, c.scaleAfterResume < 0 ? r.gm->defaultTimeScale : c.scaleAfterResume);
    EXPECT_EQ(r.gm->gameStarted, c.runningAfterResume);
  }
}

TEST(MenusTest, APausedBattleWaitsAndADeathLeavesNoRunToResume) {
  GameSceneRig r;
  r.Tap("AnnouncementsOk");
  r.StartRun();
  // A battle waiting for a gesture: its time limit runs on real time.
  r.danceMoves->danceBattleStarted = true;
  r.danceMoves->activateDanceMove = true;
  r.world.runtime().time.timeScale = 0;
  // The world's scale is already 0 in this battle, and a limit on real time ignores that, so it is
  // the pause itself that has to hold the limit back.
  r.gm->PauseGame();
  r.world.Frames(240);  // far past any gesture's time limit
  EXPECT_FALSE(r.gm->dead) << "the heroine died behind the pause panel";

  // A death while paused (however it came) leaves no run to restart.
  r.gm->dead = true;
  // One frame lets the death be handled. The second PauseGame call then meets a dead heroine in an
  // already paused game, and must leave gameStarted false and the game-over panel up.
  r.world.Frame();
  r.gm->PauseGame();
  EXPECT_FALSE(r.gm->gameStarted);
  EXPECT_TRUE(r.Shown("GameOver"));
}

TEST(MenusTest, LeavingTheGameSavesTheRunFirst) {
  GameSceneRig r;
  r.Tap("AnnouncementsOk");
  r.StartRun();
  // Set only in memory; the file can show 37 only if leaving writes it.
  r.coins->coins = 37;  // picked up in this run, not saved yet
  r.Tap("PauseButton");
  // Opens the exit confirmation over the pause panel, which is where ExitYes is tapped.
  r.world.BackFrame();
  r.Tap("ExitYes");
  EXPECT_TRUE(r.world.runtime().platform().quitRequested);
  EXPECT_EQ(r.Saved().coins, 37);
}

TEST(MenusTest, CreditsVibrationAndASelectionButtonWithoutAFlag) {
  GameSceneRig r;
  r.Tap("AnnouncementsOk");
  r.Tap("CreditsButton");
  r.world.Frames(30);
  EXPECT_TRUE(r.Shown("CreditsPanel"));
  r.Tap("CreditsClose");
  r.world.Frames(30);
  EXPECT_FALSE(r.Shown("CreditsPanel"));

  EXPECT_TRUE(r.gm->rumbles);
  r.Tap("VibrationButton");
  EXPECT_FALSE(r.gm->rumbles);
  // The toggle has to keep three things in step: the flag, the label and the button's sprite.
  EXPECT_EQ(r.Get<Text>("VibrationInfo").text, "Off");
  EXPECT_EQ(r.Get<Image>("VibrationButton").sprite.name, "icon_vibration_off");
  r.Tap("VibrationButton");
  EXPECT_TRUE(r.gm->rumbles);
  EXPECT_EQ(r.Get<Text>("VibrationInfo").text, "On");

  // One button more than there are moves: not owned, not pickable.
  Button& extra = r.Get<Button>("StoreButton");
  // Any button not yet in the list would do. DanceMoveSelection has to cope with a list longer
  // than the moves it knows and switch the surplus entry off, not read ownership past the end.
  r.gm->danceMovesInSelectionPanel.push_back(&extra);
  r.gm->DanceMoveSelection();
  EXPECT_FALSE(extra.interactable);
  // On a first start only the basic move is owned of these two.
  EXPECT_TRUE(r.Get<Button>("DanceMoveBasic").interactable);
  EXPECT_FALSE(r.Get<Button>("DanceMoveFox").interactable);
}

TEST(MenusTest, TheAnnouncementsShowOnceAtTheFirstStart) {
  GameSceneRig r;
  EXPECT_TRUE(r.Shown("AnnouncementsPanel"));
  // Showing the panel writes nothing; the OK tap creates the file, with the flag already set in
  // it.
  EXPECT_FALSE(r.world.runtime().files.Exists(PlayerDataManager::kFileName));
  r.Tap("AnnouncementsOk");
  EXPECT_FALSE(r.Shown("AnnouncementsPanel"));
  EXPECT_TRUE(r.Saved().announcements);
  // The flag only stops the panel from opening by itself. The menu button still opens it.
  r.Tap("AnnouncementsButton");
  EXPECT_TRUE(r.Shown("AnnouncementsPanel"));

  // The next start finds the flag in the file.
  r.world.runtime().scenes.LoadFileNow("scenes/game.json");
  r.world.Frame();
  // The rig's own pointers were taken from the first scene, so after a reload objects are looked
  // up again in the current one.
  EXPECT_FALSE(r.world.scene().FindIncludingInactive("AnnouncementsPanel")->activeSelf());
}

TEST(MenusTest, SoundSettingsAreKeptInTheirOwnFile) {
  GameSceneRig r;
  r.Tap("AnnouncementsOk");
  r.Tap("SettingsButton");
  EXPECT_TRUE(r.Shown("SettingsPanel"));
  r.Tap("MusicSettingButton");
  EXPECT_TRUE(r.Get<AudioSource>("BGM").mute);
  EXPECT_FALSE(r.Get<AudioSource>("SFX1").mute);
  EXPECT_EQ(r.Get<Text>("MusicSettingInfo").text, "Off");
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(r.world.runtime().files.Read(SettingsManager::kFileName, bytes));
  // The whole text is compared, so the order of the keys, the line ends and the untouched effects
  // entry are all fixed.
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "music=off\neffects=on\n");
  EXPECT_EQ(r.Saved().coins, 0) << "the progress file is untouched";
  std::vector<uint8_t> progress;
  ASSERT_TRUE(r.world.runtime().files.Read(PlayerDataManager::kFileName, progress));
  EXPECT_EQ(progress.size(), SavedGame::kByteCount);

  // The back key closes the panel and only the panel.
  r.world.BackFrame();
  EXPECT_FALSE(r.Shown("SettingsPanel"));
  EXPECT_FALSE(r.Shown("ExitPanel"));
  r.world.Frame();
  EXPECT_EQ(r.gm->backPhoneKeyState, BackKey::CanExitGame);

  // Remembered at the next start.
  r.world.runtime().scenes.LoadFileNow("scenes/game.json");
  r.world.Frame();
  // Looked up anew, since the reload built another settings manager. The file must reach both its
  // flags and the mute of the music source.
  auto* settings = r.world.scene().FindObjectOfType<SettingsManager>();
  EXPECT_FALSE(settings->musicOn);
  EXPECT_TRUE(settings->effectsOn);
  EXPECT_TRUE(r.world.scene().FindIncludingInactive("BGM")->GetComponent<AudioSource>()->mute);
}

TEST(MenusTest, SettingsFileTextsThatAreNotSettingsChangeNothing) {
  struct Case {
    const char* text;
    bool ok, music, effects;
  };
  // The keys may come in either order and with carriage returns, but both are needed. In the row
  // with only music=off the parse fails and music stays true, so nothing may be written to the
  // outputs before the whole text is accepted.
  const Case cases[] = {
      {"music=on\neffects=off\n", true, true, false},
      {"effects=off\r\nmusic=off\r\n", true, false, false},
      {"music=off\n", false, true, true},
      {"music=maybe\neffects=on\n", false, true, true},
      {"volume=3\n", false, true, true},
      {"", false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Both start true, so an "off" stored by a failed parse would show.
    bool music = true, effects = true;
    std::string error;
    EXPECT_EQ(SettingsManager::Parse(c.text, music, effects, error), c.ok);
    EXPECT_EQ(music, c.music);
    EXPECT_EQ(effects, c.effects);
    if (!c.ok) {
      EXPECT_FALSE(error.empty());
    }
  }
}

TEST(MenusTest, LosingTheForegroundPausesAFallAndFreezesEverythingElse) {
  GameSceneRig r;
  r.Tap("AnnouncementsOk");
  Runtime& rt = r.world.runtime();
  r.StartRun();
  rt.SetFocused(false);
  // Checked with no frame in between: the pause happens inside SetFocused, because frames do not
  // advance the game while it is away.
  EXPECT_TRUE(r.Shown("PausePanel")) << "a fall pauses through the pause panel";
  EXPECT_FALSE(r.gm->gameStarted);
  const double clock = rt.time.unscaledTime;
  r.world.Frames(100);
  EXPECT_EQ(rt.time.unscaledTime, clock) << "no time passes while away";
  EXPECT_TRUE(rt.audioList().muted);
  rt.SetFocused(true);
  r.world.Frame(20.0);  // the host's clock saw the whole absence
  // Of the 20 seconds handed in, at most 1/15 s (about 0.067) may count. A larger step would move
  // the whole world at once.
  EXPECT_LE(rt.time.unscaledDeltaTime, 1.f / 15 + 1e-6f) << "the first frame back is normal";
  EXPECT_FALSE(rt.audioList().muted);
  // Coming back restores sound and time but not the run; the player resumes it by hand.
  EXPECT_TRUE(r.Shown("PausePanel"));
  r.Tap("ResumeButton");
  EXPECT_TRUE(r.gm->gameStarted);

  // A battle just waits: no pause panel, the same world when back.
  r.danceMoves->danceBattleStarted = true;
  // With the world already stopped by the battle, losing the foreground must leave gameStarted set
  // and the scale at 0, so there is nothing to resume afterwards.
  rt.time.timeScale = 0;
  rt.SetFocused(false);
  EXPECT_FALSE(r.Shown("PausePanel"));
  EXPECT_TRUE(r.gm->gameStarted);
  rt.SetFocused(true);
  EXPECT_EQ(rt.time.timeScale, 0);
}

}  // namespace
}  // namespace groove
