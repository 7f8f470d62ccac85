// The run as the game manager owns it: start-up from the saved file, getting
// ready and starting, the death handling in all its steps, the three-death
// cycle with the break-time panel and its interstitial, and leaving a run.
#include "run/MyGameManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "run/RunRig.h"

namespace groove {
namespace {

using BackKey = MyGameManager::BackPhoneKeyState;

class MyGameManagerTest : public ::testing::Test {
 protected:
  LocalAdSdk& LocalAds() { return dynamic_cast<LocalAdSdk&>(rig.world.runtime().ads()); }
  test::RunRig rig;
};

TEST_F(MyGameManagerTest, FirstStartWithoutAFile) {
  rig.Wake();
  MyGameManager& gm = *rig.gm;
  EXPECT_EQ(rig.world.runtime().time.targetFrameRate, 60);
  EXPECT_TRUE(gm.hideAds);
  EXPECT_TRUE(rig.announcements->activeSelf()) << "seen once, at the first start";
  EXPECT_FALSE(rig.reWatchButton->activeSelf());
  // The basic move counts as learned without a file, which is why its buy button is off and its
  // learned mark on, while the next move's are the other way round.
  EXPECT_EQ(gm.numberOfDMLearned, 1);
  EXPECT_FALSE(rig.buyButtons[0]->enabled());
  EXPECT_TRUE(rig.buyButtons[1]->enabled());
  EXPECT_TRUE(rig.learned[0]->activeSelf());
  EXPECT_FALSE(rig.learned[1]->activeSelf());
  EXPECT_TRUE(gm.cantBuyCoins);
  // The short limit for a player who has not seen the first episode; with it seen the limit is 35.
  EXPECT_EQ(gm.timeForBossBattle, 15);
  EXPECT_EQ(gm.defaultTimeScale, 1);
  EXPECT_TRUE(gm.rumbles);
  EXPECT_EQ(gm.backPhoneKeyState, BackKey::CanExitGame);
  EXPECT_EQ(gm.currentBGMState, MyGameManager::BGMState::NormalBGM);
  EXPECT_FALSE(rig.removeAds->activeSelf());
  EXPECT_EQ(rig.coins->coinsInfo->text, "0");
  EXPECT_EQ(rig.timeInfo->text, "Score: 0.0");
}

TEST_F(MyGameManagerTest, StartUpFromASavedFileAndAdsRemovalIsAlwaysForced) {
  SavedGame g;
  g.coins = 42;
  g.ads = false;
  g.announcements = true;
  g.aquiredDanceMove1 = true;
  g.animation1Viewed = true;
  g.bestScore = 20.5f;
  rig.WriteSave(g);
  // Start-up takes whatever scale it finds as the default one, so 0.75 here must come back as
  // defaultTimeScale.
  rig.world.runtime().time.timeScale = 0.75f;
  rig.Wake();
  MyGameManager& gm = *rig.gm;
  EXPECT_EQ(rig.coins->coins, 42);
  EXPECT_EQ(rig.coins->coinsInfo->text, "42");
  EXPECT_TRUE(gm.hideAds) << "the file's ads flag has no lasting effect";
  EXPECT_EQ(gm.bestScore, 20.5f);
  EXPECT_FALSE(rig.announcements->activeSelf());
  EXPECT_TRUE(rig.reWatchButton->activeSelf());
  // The basic move plus the one acquired in the file.
  EXPECT_EQ(gm.numberOfDMLearned, 2);
  EXPECT_FALSE(rig.buyButtons[1]->enabled());
  EXPECT_TRUE(rig.buyButtons[1]->gameObject().activeSelf()) << "stays visible";
  EXPECT_TRUE(rig.learned[1]->activeSelf());
  EXPECT_FALSE(gm.cantBuyCoins);
  EXPECT_EQ(gm.timeForBossBattle, 35);
  EXPECT_EQ(gm.defaultTimeScale, 0.75f);
}

TEST_F(MyGameManagerTest, AnUnreadableFileStartsTheGameFromFirstStartValues) {
  // The coins and the tutorial flag are set so that a partial read would show up as 500 coins or a
  // finished tutorial.
  std::vector<uint8_t> bytes = SavedGame{.coins = 500, .tutorialCompleted = true}.ToBytes();
  bytes.resize(200);
  rig.WriteFile(bytes);
  rig.Wake();
  rig.StartRun();
  EXPECT_EQ(rig.coins->coins, 0);
  EXPECT_FALSE(rig.gm->tutorialCompleted);
  EXPECT_TRUE(rig.gm->gameStarted);
  // The bad file is kept under another name and not just overwritten, so exactly one such file is
  // found.
  EXPECT_EQ(rig.world.runtime().files.List(PlayerDataManager::kSetAsidePrefix).size(), 1u);
  rig.Die();
  EXPECT_EQ(rig.ReadSave().coins, 0) << "the first save writes a good file";
}

TEST_F(MyGameManagerTest, GettingReadyAndStartingARun) {
  rig.Wake();
  rig.GetReady();
  EXPECT_FALSE(rig.menu->activeSelf());
  EXPECT_TRUE(rig.hud->activeSelf());
  EXPECT_EQ(rig.heroineAnimator->CurrentStateName(), "Getting Ready");
  EXPECT_EQ(rig.gm->coinIconPosition, (Vec3{-2.5f, 5.5f, 0}));
  // Getting ready only plays the clip; the run begins when the clip's event calls StartGame on the
  // player.
  EXPECT_FALSE(rig.gm->gameStarted);
  // Left over as if from an earlier run, to show that starting sets the count back to 0.
  rig.player->fights = 4;
  rig.player->StartGame();  // the getting-ready clip's event
  EXPECT_TRUE(rig.gm->gameStarted);
  EXPECT_EQ(rig.heroineAnimator->CurrentStateName(), "Falling Normal");
  EXPECT_EQ(rig.planeAnimator->GetInteger("State"), 1) << "the plane flies off";
  EXPECT_EQ(rig.player->fights, 0);
}

TEST_F(MyGameManagerTest, AnimatorStatesFollowTheMoveOfTheRun) {
  struct Row {
    int move;
    const char *ready, *falling, *idle, *retry;
  };
  // Move 1 has its own state in all four columns. Moves 2 and 3 have their own ready and falling
  // states but share the basic idle and, on a retry, the basic ready state. The unknown move 100
  // falls back to the basic ones throughout.
  const Row rows[] = {
      {0, "Getting Ready", "Falling Normal", "Idle", "Getting Ready"},
      {1, "Getting Ready Fox", "Falling Normal Fox", "Idle Fox", "Getting Ready Fox"},
      {2, "Getting Ready Break Sky", "Falling Normal Break", "Idle", "Getting Ready"},
      {3, "Getting Ready Secret Dance", "Falling Normal Secret", "Idle", "Getting Ready"},
      {100, "Getting Ready", "Falling Normal", "Idle", "Getting Ready"},
  };
  rig.Wake();
  for (const Row& r : rows) {
    SCOPED_TRACE(r.move);
    rig.panel->danceMoveIDSlot1 = r.move;
    rig.gm->GetReadyToStart();
    EXPECT_EQ(rig.heroineAnimator->CurrentStateName(), r.ready);
    rig.gm->StartGame();
    EXPECT_EQ(rig.heroineAnimator->CurrentStateName(), r.falling);
    rig.Die();
    EXPECT_EQ(rig.heroineAnimator->CurrentStateName(), r.idle);
    rig.gm->RetryButton();
    EXPECT_EQ(rig.heroineAnimator->CurrentStateName(), r.retry);
    rig.gm->ReturnToMainMenu();
    // The loop has five deaths. Without this the third would be a break and show the break-time
    // panel in place of game over.
    rig.gm->deathsCounter = 0;
  }
}

TEST_F(MyGameManagerTest, EveryThirdDeathIsABreak) {
  // With no ad to wait for, the break-time panel closes by itself and the loop can go on to the
  // next death.
  LocalAds().interstitialReady = false;
  rig.Wake();
  for (int death = 1; death <= 6; ++death) {
    SCOPED_TRACE(death);
    rig.StartRun();
    rig.Die();
    EXPECT_FALSE(rig.gm->gameStarted);
    const bool breakDeath = death % 3 == 0;
    EXPECT_EQ(rig.breakTime->activeSelf(), breakDeath);
    EXPECT_EQ(rig.gameOver->activeSelf(), !breakDeath);
    // The counter runs 1, 2, 0 and again 1, 2, 0: the break death sets it back, so deaths 3 and 6
    // are the breaks.
    EXPECT_EQ(rig.gm->deathsCounter, death % 3);
    if (breakDeath) {
      rig.world.Frames(100);  // no ad: the panel goes after 1.5 s
      EXPECT_FALSE(rig.breakTime->activeSelf());
    } else {
      rig.gm->ReturnToMainMenu();
    }
    EXPECT_TRUE(rig.menu->activeSelf());
    EXPECT_FALSE(rig.gameOver->activeSelf());
  }
}

TEST_F(MyGameManagerTest, DeathHandlingRunsOncePerDeath) {
  rig.Wake();
  rig.StartRun();
  rig.Die();
  // Each of these frames sees dead still set. deadCodeOnce is what keeps them from counting the
  // same death again, which would bring the break too early.
  rig.world.Frames(5);
  EXPECT_EQ(rig.gm->deathsCounter, 1) << "dead stays true, the handling does not repeat";
  EXPECT_TRUE(rig.gm->deadCodeOnce);
}

TEST_F(MyGameManagerTest, DeathResetsTheWorldForTheNextRun) {
  rig.Wake();
  rig.StartRun();
  MyGameManager& gm = *rig.gm;
  Scene& scene = rig.world.scene();
  // One object for each tag the cleanup removes, then two coins and a player it must spare.
  for (const char* tag : {"Enemy", "Obstacle", "HardObstacle", "Coin2", "Coin", "Coin", "Player"}) {
    GameObject* o = rig.world.Create(std::string("tagged ") + tag);
    o->tag = tag;
  }
  // From here to the death, values that differ from a fresh run's are planted everywhere, so a
  // reset that is left out shows up as a leftover.
  rig.world.runtime().time.timeScale = 3;
  gm.boss = true;
  gm.triggerBossOnce = true;
  gm.iconFound = true;
  rig.bossHP->gameObject().SetActive(true);
  for (GameObject* b : {rig.upperBoss, rig.middleBoss, rig.lowerBoss}) b->SetActive(true);
  rig.bossBrain->attacking = true;
  rig.bossBrain->startDanceModeOnce = true;
  rig.danceMoves->bossDanceBattleFinished = false;
  rig.danceMoves->timeToPerformDanceMove = 1;
  rig.danceMoves->activateDanceMove = true;
  rig.danceMoves->danceBattleStarted = true;
  rig.danceMoves->message->SetActive(true);
  rig.player->protectedByBreakDanceShield = true;
  rig.spawner->newObstacleWarning->SetActive(true);
  rig.spawner->newObstacleWarningLeft->SetActive(true);
  rig.spawner->newObstacleWarningRight->SetActive(true);
  rig.spawner->enemiesInARow = 2;
  rig.spawner->obsatclesInARow = 1;
  rig.spawner->coinsInARow = 3;
  rig.spawner->newObstacle = true;
  rig.panel->isSlot1Used = true;
  rig.panel->isSlot2Used = true;
  // Sideways position and depth go back to 0, while the height of -1.5 must be kept.
  rig.heroine->localPosition = {2.25f, -1.5f, 4};
  gm.currentSpeedDifficulty = 11;
  gm.currentParallaxSpeed = 9;

  rig.Die();

  EXPECT_EQ(rig.world.runtime().time.timeScale, gm.defaultTimeScale);
  EXPECT_FALSE(gm.gameStarted);
  EXPECT_FALSE(gm.iconFound);
  // 5 and 3 are the starting speeds of a run. Keeping 11 and 9 would begin the next fall at the
  // pace the last one ended with.
  EXPECT_EQ(gm.currentSpeedDifficulty, 5);
  EXPECT_EQ(gm.currentParallaxSpeed, 3);
  EXPECT_FALSE(gm.boss);
  EXPECT_FALSE(gm.triggerBossOnce);
  EXPECT_FALSE(rig.bossHP->gameObject().activeSelf());
  for (GameObject* b : {rig.upperBoss, rig.middleBoss, rig.lowerBoss})
    EXPECT_FALSE(b->activeSelf());
  EXPECT_EQ(gm.timeForBossBattle, 15);
  // The bar's maximum has to move together with the time limit, or the bar would fill at the wrong
  // moment.
  EXPECT_EQ(rig.bossBar2->maxValue, 15);
  EXPECT_FALSE(rig.bossBrain->attacking);
  EXPECT_FALSE(rig.bossBrain->startDanceModeOnce);
  EXPECT_TRUE(rig.danceMoves->bossDanceBattleFinished);
  // The planted 1 is the limit late in a run; a new run starts with the longer 1.5 again.
  EXPECT_EQ(rig.danceMoves->timeToPerformDanceMove, 1.5f);
  EXPECT_FALSE(rig.danceMoves->activateDanceMove);
  EXPECT_FALSE(rig.danceMoves->danceBattleStarted);
  EXPECT_FALSE(rig.danceMoves->message->activeSelf());
  EXPECT_FALSE(rig.player->protectedByBreakDanceShield);
  EXPECT_FALSE(rig.spawner->newObstacleWarning->activeSelf());
  EXPECT_FALSE(rig.spawner->newObstacleWarningLeft->activeSelf());
  EXPECT_FALSE(rig.spawner->newObstacleWarningRight->activeSelf());
  // Planted as 2, 1 and 3, so the sum falls from 6 to 0.
  EXPECT_EQ(rig.spawner->enemiesInARow + rig.spawner->obsatclesInARow + rig.spawner->coinsInARow,
            0);
  EXPECT_TRUE(rig.spawner->newObstacle) << "cleared only when the run is left";
  EXPECT_FALSE(rig.panel->isSlot1Used);
  EXPECT_FALSE(rig.panel->isSlot2Used);
  EXPECT_EQ(rig.heroine->position(), (Vec3{0, -1.5f, 0}));
  EXPECT_TRUE(rig.hud->activeSelf()) << "the HUD stays under the game-over panel";

  // Reward coins on their way to the counter survive; the fall's things do not.
  EXPECT_EQ(scene.CountWithTag("Enemy"), 0u);
  EXPECT_EQ(scene.CountWithTag("Obstacle"), 0u);
  EXPECT_EQ(scene.CountWithTag("HardObstacle"), 0u);
  EXPECT_EQ(scene.CountWithTag("Coin2"), 0u);
  EXPECT_EQ(scene.CountWithTag("Coin"), 2u);
  // The tagged object made above and the one the rig already had.
  EXPECT_EQ(scene.CountWithTag("Player"), 2u);

  rig.gm->ReturnToMainMenu();
  EXPECT_FALSE(rig.spawner->newObstacle);
}

TEST_F(MyGameManagerTest, ABossTimeOf35OnceTheFirstEpisodeIsSeen) {
  rig.Wake();
  // Set after waking, when the limit is already 15, so the 35 below has to come from the death
  // handling and not from start-up.
  rig.gm->storyRewardViewed[0] = true;
  rig.StartRun();
  rig.Die();
  EXPECT_EQ(rig.gm->timeForBossBattle, 35);
  // Retry works the limit out again for itself; it does not rely on what the death left.
  rig.gm->timeForBossBattle = 80;
  rig.gm->RetryButton();
  EXPECT_EQ(rig.gm->timeForBossBattle, 35);
}

TEST_F(MyGameManagerTest, ANewBestScoreIsStoredAndSavedATieIsNot) {
  rig.Wake();
  // The icon's animator plays a state only while its object is active, as the hidden-icon test
  // shows.
  rig.iconAnimator->gameObject().SetActive(true);
  rig.StartRun();
  // The best score is compared exactly, so the frame in which the death is handled must not add
  // its own time to the clock.
  rig.gm->gameTime = 12.34f;
  rig.Die();
  EXPECT_EQ(rig.gm->bestScore, 12.34f);
  EXPECT_EQ(rig.iconAnimator->CurrentStateName(), "New Record");
  EXPECT_EQ(rig.ReadSave().bestScore, 12.34f) << "the file after the death holds it";
  EXPECT_EQ(rig.iterationScore->text, "Score: 12.3");
  // The clock and its display go back to zero for the next run, while the game-over panel keeps
  // the score just reached.
  EXPECT_EQ(rig.gm->gameTime, 0);
  EXPECT_EQ(rig.timeInfo->text, "Score: 0.0");

  rig.gm->RetryButton();
  rig.player->StartGame();
  // An equal time does not beat the record: the stored value stays and the losing animation plays.
  rig.gm->gameTime = 12.34f;
  rig.Die();
  EXPECT_EQ(rig.gm->bestScore, 12.34f);
  EXPECT_EQ(rig.iconAnimator->CurrentStateName(), "Lose");
  EXPECT_EQ(rig.iterationScore->text, "Score: 12.3");
}

TEST_F(MyGameManagerTest, TheScoreShowsOneDecimalWithMidwayValuesRoundedUp) {
  struct Row {
    float time;
    const char* shown;
  };
  // 0.25 and 3.25 are exact in binary and lie midway, where rounding to even would show 0.2 and
  // 3.2. 99.95f is really a little below 99.95 and so shows 99.9, while 19.96 carries over into
  // 20.0.
  const Row rows[] = {
      {0, "Score: 0.0"},       {0.25f, "Score: 0.3"},   {3.25f, "Score: 3.3"},
      {9.75f, "Score: 9.8"},   {0.05f, "Score: 0.1"},   {12.34f, "Score: 12.3"},
      {19.96f, "Score: 20.0"}, {99.95f, "Score: 99.9"}, {1234.5f, "Score: 1234.5"},
  };
  rig.Wake();
  for (const Row& r : rows) {
    SCOPED_TRACE(r.time);
    rig.StartRun();
    rig.gm->gameTime = r.time;
    rig.Die();
    EXPECT_EQ(rig.iterationScore->text, r.shown);
    rig.gm->ReturnToMainMenu();
    // Keeps each of the nine deaths an ordinary one, which ReturnToMainMenu can leave at once.
    rig.gm->deathsCounter = 0;
  }
}

TEST_F(MyGameManagerTest, AHiddenIconPlaysNothingButTheRecordStillCounts) {
  rig.Wake();
  rig.iconAnimator->gameObject().SetActive(false);
  rig.StartRun();
  rig.gm->gameTime = 3.25f;
  rig.Die();
  EXPECT_NE(rig.iconAnimator->CurrentStateName(), "New Record");
  EXPECT_NE(rig.iconAnimator->CurrentStateName(), "Lose");
  EXPECT_EQ(rig.gm->bestScore, 3.25f);
  EXPECT_EQ(rig.ReadSave().bestScore, 3.25f);
}

TEST_F(MyGameManagerTest, ADeathStepsTheTutorialBack) {
  // What a death in a given tutorial phase leaves behind. Both obstacle flags and the dance flag
  // are set to true beforehand, so a false in the table means the death cleared it.
  struct Row {
    int phase;
    bool completed;
    int phaseAfter;
    bool obstacleFlagsAfter, danceFlagAfter;
  };
  // Stepping back from phase 2 clears the obstacle flags and keeps the dance flag. From phase 1 it
  // is the other way round, and phase 0 does the same without going below 0. A completed tutorial
  // is left alone.
  const Row rows[] = {
      {2, false, 1, false, true},
      {1, false, 0, true, false},
      {0, false, 0, true, false},
      {2, true, 2, true, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "phase " << r.phase << " completed " << r.completed);
    // Each row needs an untouched start-up, so it uses its own rig and leaves the fixture's
    // asleep.
    test::RunRig local;
    local.Wake();
    MyGameManager& gm = *local.gm;
    local.StartRun();
    gm.tutorialCompleted = r.completed;
    gm.tutorialPhase = r.phase;
    gm.tutorialObstacle = gm.tutorialFirstObstacleSpawned = true;
    gm.tutorialFirstDanceMovePerformed = true;
    gm.tutotialTimer = 4;
    local.Die();
    EXPECT_EQ(gm.tutorialPhase, r.phaseAfter);
    EXPECT_EQ(gm.tutorialObstacle, r.obstacleFlagsAfter);
    EXPECT_EQ(gm.tutorialFirstObstacleSpawned, r.obstacleFlagsAfter);
    EXPECT_EQ(gm.tutorialFirstDanceMovePerformed, r.danceFlagAfter);
    // The timer restarts with the repeated phase; after the tutorial it is no longer touched and
    // keeps its 4.
    EXPECT_EQ(gm.tutotialTimer, r.completed ? 4 : 0);
    EXPECT_EQ(local.handAnimator->GetInteger("State"), r.completed ? 0 : 2) << "the hand hides";
  }
}

TEST_F(MyGameManagerTest, ThePurchaseBarFullAtDeathOffersTheNextLesson) {
  // The fixture's rig lacks these widgets, so they are attached before waking. The offer copies
  // its picture from the next-move icon in the HUD.
  rig.gm->unlockedDMInfo = rig.world.Create("LessonText", rig.newLesson)->AddComponent<Text>();
  rig.gm->unlockedDanceMove = rig.world.Create("LessonIcon", rig.newLesson)->AddComponent<Image>();
  rig.gm->nextDanceMoveIconToPurchase =
      rig.world.Create("NextIcon", rig.hud)->AddComponent<Image>();
  rig.gm->nextDanceMoveIconToPurchase->sprite.SetName("badge_fox");
  rig.Wake();
  rig.StartRun();
  rig.panel->danceMoveIDSlot1 = 1;
  rig.purchaseBar->maxValue = 40;
  // The coin that pays the price lands in the death's own frame: the bar,
  // which follows the coins a frame late, must count it all the same.
  rig.coins->coins = 39;
  // This frame lets the bar catch up to 39. Had the death read the bar as it stood, it would have
  // found 39 of 40 and made no offer.
  rig.world.Frame();
  rig.coins->coins = 40;
  rig.Die();
  EXPECT_TRUE(rig.newLesson->activeSelf()) << "40 coins pay for the move";
  EXPECT_EQ(rig.gm->unlockedDMInfo->text, "Fox lesson");
  EXPECT_EQ(rig.gm->unlockedDanceMove->sprite.name, "badge_fox");

  test::RunRig allOwned;
  allOwned.danceMoves->danceMovesAquired = {true, true, true, true};
  allOwned.Wake();
  allOwned.StartRun();
  // The bar is exactly full here, so only the ownership of all four moves can hold the offer back.
  allOwned.coins->coins = static_cast<int>(allOwned.purchaseBar->maxValue);
  allOwned.Die();
  EXPECT_FALSE(allOwned.newLesson->activeSelf()) << "no move is left to learn";

  test::RunRig short1;
  short1.Wake();
  short1.StartRun();
  short1.purchaseBar->maxValue = 40;
  // One under the price of 40: the limit is reached at equality and not before.
  short1.coins->coins = 39;
  short1.Die();
  EXPECT_FALSE(short1.newLesson->activeSelf()) << "a coin short of the price";
}

TEST_F(MyGameManagerTest, BreakTimeWithoutAnAdReturnsToTheMenuAfterOneAndAHalfSeconds) {
  LocalAds().interstitialReady = false;
  rig.Wake();
  // Two deaths already counted make the next one the third, and so a break.
  rig.gm->deathsCounter = 2;
  rig.StartRun();
  rig.Die();  // the death frame already counts toward the 1.5 s
  ASSERT_TRUE(rig.breakTime->activeSelf());
  // With the death's own frame that is 89, or about 1.48 s at sixty frames a second, just short of
  // the wait. Three more make 92, about 1.53 s, just past it.
  rig.world.Frames(88);
  EXPECT_TRUE(rig.breakTime->activeSelf());
  EXPECT_EQ(rig.LogCount("Intersitial Loaded"), 0);
  rig.world.Frames(3);
  EXPECT_FALSE(rig.breakTime->activeSelf());
  EXPECT_TRUE(rig.menu->activeSelf());
  EXPECT_FALSE(rig.hud->activeSelf());
  EXPECT_FALSE(rig.gm->dead);
  EXPECT_FALSE(rig.gm->showBreakTimePanelOnce);
  // The timer and the once flag must both be cleared, or the next break would start with its wait
  // already used up.
  EXPECT_EQ(rig.gm->waitReadTimer, 0);
  EXPECT_EQ(rig.LogCount("Intersitial Loaded: False"), 1);
}

TEST_F(MyGameManagerTest, EverySecondBreakWithoutAnAdStillAsksForOne) {
  LocalAds().interstitialReady = false;
  rig.Wake();
  std::vector<int> asked;
  for (int panel = 0; panel < 3; ++panel) {
    rig.gm->deathsCounter = 2;
    rig.StartRun();
    rig.Die();
    rig.world.Frames(100);
    // The log is never emptied, so these are running totals. 1, 1, 2 means the first and third
    // breaks asked for an ad and the second did not.
    asked.push_back(rig.LogCount("Interstital ad error"));
  }
  // The local SDK answers a request without an ad with an error event.
  EXPECT_EQ(asked, (std::vector<int>{1, 1, 2}));
}

TEST_F(MyGameManagerTest, BreakTimeWithAnAdWaitsForItToClose) {
  rig.Wake();
  rig.gm->deathsCounter = 2;
  rig.StartRun();
  rig.Die();
  // Past the 1.5 s wait, so the ad has just been put up.
  rig.world.Frames(95);
  EXPECT_EQ(rig.LogCount("Intersitial Loaded: True"), 1);
  EXPECT_TRUE(LocalAds().Showing());
  EXPECT_TRUE(rig.breakTime->activeSelf()) << "stays up under the ad";
  EXPECT_FALSE(rig.menu->activeSelf());
  // Cleared as soon as the ad is shown. From here it is the closing of the ad, not the timer, that
  // takes the panel away.
  EXPECT_FALSE(rig.gm->showBreakTimePanelOnce);
  rig.world.Frames(60);
  EXPECT_TRUE(rig.breakTime->activeSelf());
  // Together with the frames since the ad opened that is about 6.4 s, enough for its 6 s to run
  // out.
  rig.world.Frames(320);  // the local ad ends by itself after 6 s
  EXPECT_FALSE(LocalAds().Showing());
  EXPECT_FALSE(rig.breakTime->activeSelf());
  EXPECT_TRUE(rig.menu->activeSelf());
  EXPECT_FALSE(rig.gm->dead);
  EXPECT_EQ(rig.LogCount("Interstital ad has been closed."), 1);
}

TEST_F(MyGameManagerTest, TheClosedEventOrAnErrorUnderTheBreakBringsTheMenuBack) {
  rig.Wake();
  // Outside a break an error is only logged.
  rig.ads->OnInterstitialEvent(AdEventKind::Error, AdError{3, "no fill"});
  // The log line carries the network's name, the code and the text of the error.
  EXPECT_EQ(rig.LogCount("[LocalAds] Interstital ad error, code 3: no fill"), 1);
  EXPECT_TRUE(rig.menu->activeSelf());

  rig.gm->deathsCounter = 2;
  rig.StartRun();
  rig.Die();
  // An opened ad changes nothing on screen: the panel stays and the plane remains away (state 1)
  // until the closed event.
  rig.ads->OnInterstitialEvent(AdEventKind::Opened, AdError{});
  EXPECT_TRUE(rig.breakTime->activeSelf());
  EXPECT_EQ(rig.planeAnimator->GetInteger("State"), 1);
  rig.ads->OnInterstitialEvent(AdEventKind::Closed, AdError{});
  EXPECT_EQ(rig.planeAnimator->GetInteger("State"), 0);
  EXPECT_FALSE(rig.breakTime->activeSelf());
  EXPECT_TRUE(rig.menu->activeSelf());

  // An ad that said it was ready and then failed to show must not leave the
  // break-time panel up for ever.
  rig.gm->deathsCounter = 2;
  rig.StartRun();
  rig.Die();
  ASSERT_TRUE(rig.breakTime->activeSelf());
  // Sent before the wait is over, so the timer cannot be what closes the panel; the error event
  // leaves the break just as a closed one does.
  rig.ads->OnInterstitialEvent(AdEventKind::Error, AdError{5, "failed to show"});
  EXPECT_FALSE(rig.breakTime->activeSelf());
  EXPECT_TRUE(rig.menu->activeSelf());
  EXPECT_FALSE(rig.gm->dead);
}

TEST_F(MyGameManagerTest, RetryAndReturnToTheMenuFromGameOver) {
  rig.Wake();
  rig.StartRun();
  rig.Die();
  EXPECT_EQ(rig.planeAnimator->GetInteger("State"), 1);
  rig.gm->RetryButton();
  EXPECT_EQ(rig.planeAnimator->GetInteger("State"), 0) << "the plane comes back";
  EXPECT_FALSE(rig.gameOver->activeSelf());
  EXPECT_FALSE(rig.gm->dead);
  // Both flags must fall. With deadCodeOnce still set, the death after the retry would not be
  // handled, and the count of 2 below would not be reached.
  EXPECT_FALSE(rig.gm->deadCodeOnce);
  EXPECT_TRUE(rig.hud->activeSelf());
  EXPECT_FALSE(rig.menu->activeSelf());
  // Retry only gets her ready again, so the clip's event is called by hand to start the run.
  rig.player->StartGame();
  EXPECT_TRUE(rig.gm->gameStarted);
  rig.Die();
  // A retry does not forgive a death; the count toward the break goes on from 1.
  EXPECT_EQ(rig.gm->deathsCounter, 2);
  rig.gm->ReturnToMainMenu();
  EXPECT_EQ(rig.planeAnimator->GetInteger("State"), 0);
  EXPECT_FALSE(rig.gameOver->activeSelf());
  EXPECT_TRUE(rig.menu->activeSelf());
  EXPECT_FALSE(rig.hud->activeSelf());
  EXPECT_FALSE(rig.gm->dead);
  EXPECT_EQ(rig.heroineAnimator->CurrentStateName(), "Idle") << "leaving a run keeps her idle";
}

TEST_F(MyGameManagerTest, ARewardedVideoPaysTwentyCoinsAndSaves) {
  rig.Wake();
  rig.coins->coins = 5;
  rig.ads->OnRewardedEvent(AdEventKind::Reward, AdError{});
  // Every reward event pays, even two in a row: 5 + 20 + 20 = 45.
  rig.ads->OnRewardedEvent(AdEventKind::Reward, AdError{});
  EXPECT_EQ(rig.coins->coins, 45);
  EXPECT_EQ(rig.coins->coinsInfo->text, "45");
  EXPECT_EQ(rig.ReadSave().coins, 45);
  EXPECT_EQ(rig.gm->backPhoneKeyState, BackKey::CloseStores);
  // The closed event follows a reward but is not one, so the coins stay at 45.
  rig.ads->OnRewardedEvent(AdEventKind::Closed, AdError{});
  EXPECT_EQ(rig.coins->coins, 45);
}

TEST_F(MyGameManagerTest, AdStartUpSetsTheConsentFlagsAndInitializesOnce) {
  rig.Wake();
  EXPECT_TRUE(LocalAds().gdpr);
  EXPECT_FALSE(LocalAds().coppa);
  EXPECT_FALSE(LocalAds().ccpa);
  EXPECT_EQ(LocalAds().initializeCalls, 1);
  // The SDK's answer is read from the log after one more frame, and a single line shows that
  // start-up ran once.
  rig.world.Frame();
  EXPECT_EQ(rig.LogCount("[LocalAds] SDK initialized: True, error: \n"), 1);
  EXPECT_TRUE(rig.ads->IsIntersitialLoaded());
  // The local ad's readiness can be switched after start-up, and the manager reports the new state
  // at once.
  rig.ads->SetLocalInterstitialReady(false);
  EXPECT_FALSE(rig.ads->IsIntersitialLoaded());
}

}  // namespace
}  // namespace groove
