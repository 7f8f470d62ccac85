// A won battle's end (final pose, you-won panel, clean-up, shield), the coin
// payment, the effects that remove themselves, and the boss battle's branch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dance/ComunucateWinAnimationFinished.h"
#include "dance/DanceRig.h"
#include "dance/DecorationStar.h"
#include "dance/VFXForPoses.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "freefall/CoinBehavior.h"
#include "freefall/CollectCoin.h"

namespace groove {
namespace {

using test::DanceRig;
using States = DanceMovesManager::ZephAnimationStates;

// ---- the won end ----

struct WonEndCase {
  // Index of the move in use, which also picks the expected final pose from the finals array.
  int move;
  // Whether the win must leave the shield object active and the player protected.
  bool shield;
  float speed;  // currentSpeedDifficulty after the won end
  // The animator state the heroine must be back in after the battle.
  const char* falling;
};

class WonEndTest : public ::testing::TestWithParam<WonEndCase> {};

// Follows one won battle through its stages: gestures answered, final pose, you-won panel with
// time stopped, then the clean-up. Each stage is waited for with a frame limit, so a stage that
// never comes fails the test and does not hang it.
TEST_P(WonEndTest, FinalPoseYouWonThenEverythingBackToTheFall) {
  const WonEndCase c = GetParam();
  DanceRig rig;
  rig.UseMove(c.move);
  // 7 and 4 are seeded because neither equals 20. Moves 0 to 2 must leave both speeds as they are,
  // while move 3 must raise both to 20.
  rig.gm->currentSpeedDifficulty = 7;
  rig.gm->currentParallaxSpeed = 4;
  rig.gm->ObjectsToShow.front()->SetActive(true);  // the run's HUD, which the contact hides
  rig.StartBattle();
  EXPECT_FALSE(rig.gm->ObjectsToShow.front()->activeSelf());
  rig.WinGestures();
  ASSERT_TRUE(rig.dance->win);

  // The heroine holds her last pose, then strikes the final one; the panel
  // follows it.
  for (int i = 0; i < 300 && rig.dance->currentAnimationState != States::FinalPose; ++i)
    rig.world.Frame();
  ASSERT_EQ(rig.dance->currentAnimationState, States::FinalPose);
  EXPECT_FALSE(rig.word->activeSelf());
  EXPECT_FALSE(rig.hand->activeSelf());
  // The manager's state changes first; the animator is read one frame later, when it has entered
  // the matching state.
  rig.world.Frame();
  const char* finals[] = {"The Spin Pose 3 Final", "Fox Pose 3", "Break Dance Pose Final",
                          "Secret Dance Pose Final"};
  EXPECT_EQ(rig.heroineAnimator->CurrentStateName(), finals[c.move]);
  // Waits at most 120 frames, two seconds at 60 per second, for the panel.
  for (int i = 0; i < 120 && !rig.youWon->activeSelf(); ++i) rig.world.Frame();
  ASSERT_TRUE(rig.youWon->activeSelf());
  EXPECT_EQ(rig.timeScale(), 0) << "the world waits for the panel";

  // FinishWin plays frames until the win is over and reports whether that happened within its
  // limit.
  ASSERT_TRUE(rig.FinishWin());
  EXPECT_EQ(rig.timeScale(), rig.gm->defaultTimeScale);
  EXPECT_FALSE(rig.dance->activateDanceMove);
  EXPECT_FALSE(rig.dance->win);
  // These flags have to be cleared along with the gesture index, since the next battle of the same
  // run starts from the same manager.
  EXPECT_FALSE(rig.dance->winAnimationFinished);
  EXPECT_EQ(rig.dance->currentAnimationState, States::BattleNotStarted);
  EXPECT_EQ(rig.dance->currentDanceMoveGesture, 0);
  EXPECT_FALSE(rig.spawner->danceBattleGoingOn);
  EXPECT_FALSE(rig.youWon->activeSelf());
  EXPECT_FALSE(rig.overlay->activeSelf());
  EXPECT_TRUE(rig.gm->ObjectsToShow.front()->activeSelf());
  EXPECT_FALSE(rig.input->drillActive);
  EXPECT_EQ(rig.heroineAnimator->CurrentStateName(), c.falling);
  // Only the presence of coins is checked, because the count is drawn at random here; RewardTest
  // fixes the draws and checks exact numbers.
  EXPECT_GT(rig.Count("Coin"), 0u);
  GameObject* shield = rig.world.scene().FindIncludingInactive("BreakDanceShield");
  EXPECT_EQ(shield->activeSelf(), c.shield);
  EXPECT_EQ(rig.player->protectedByBreakDanceShield, c.shield);
  EXPECT_EQ(rig.gm->currentSpeedDifficulty, c.speed);
  // The secret move is the one case with speed 20, so the same field tells whether parallax must
  // be 20 or still the seeded 4.
  EXPECT_EQ(rig.gm->currentParallaxSpeed, c.speed == 20 ? 20 : 4);
  EXPECT_FALSE(rig.gm->dead);
}

// Shield and speed are separate rewards: move 2 gives the shield alone, move 3 the shield and the
// speed of 20, moves 0 and 1 neither.
INSTANTIATE_TEST_SUITE_P(Moves, WonEndTest,
                         ::testing::Values(WonEndCase{0, false, 7, "Falling Normal"},
                                           WonEndCase{1, false, 7, "Falling Normal Fox"},
                                           WonEndCase{2, true, 7, "Falling Normal Break"},
                                           WonEndCase{3, true, 20, "Falling Normal Secret"}));

// The heroine's pose holds raise the final pose at the end of each lap; the
// shipped lists and time limit keep that from landing before the sequence
// is complete, even for a player who takes nearly all the time every
// gesture allows.
class SlowPlayerTest : public ::testing::TestWithParam<int> {};

TEST_P(SlowPlayerTest, FinalPoseComesOnlyAfterTheLastGesture) {
  DanceRig rig;
  rig.UseMove(GetParam());
  rig.StartBattle();
  // Four frames are about 0.07 s, so stopping 0.2 s short leaves roughly 0.13 s to spare. With a
  // limit of 1.5 s, for example, the wait would be 1.3 s, or about 78 frames.
  const float wait = rig.dance->timeToPerformDanceMove - 0.2f;  // the swipe takes four frames
  for (int i = 0; i < 12 && !rig.dance->win; ++i) {
    for (int f = 0; f < static_cast<int>(wait * 60); ++f) {
      rig.world.Frame();
      // The state is checked in every frame of the wait, so a final pose that shows for a single
      // frame is still caught.
      ASSERT_NE(rig.dance->currentAnimationState, States::FinalPose) << "gesture " << i;
    }
    rig.Answer();
    // A death here means that the wait overran the time limit, so the pose check above would no
    // longer be testing a living player.
    ASSERT_FALSE(rig.gm->dead) << "gesture " << i;
  }
  ASSERT_TRUE(rig.dance->win);
  EXPECT_TRUE(rig.FinishWin());
}

INSTANTIATE_TEST_SUITE_P(Moves, SlowPlayerTest, ::testing::Values(0, 1, 2, 3));

// This plain test shares its suite name with the parameterised fixture. They do not clash, because
// GoogleTest registers that one with its prefix, as Moves/WonEndTest.
TEST(WonEndTest, WithoutTheEndOfTheYouWonAnimationTheBattleStaysWon) {
  DanceRig rig;
  rig.UseMove(0);
  rig.youWon->GetComponent<Animator>()->speed = 0;  // its end never comes
  rig.StartBattle();
  rig.WinGestures();
  // 600 frames are ten seconds at 60 per second, far longer than a normal win takes, and the
  // battle must still be waiting with time stopped.
  EXPECT_FALSE(rig.FinishWin(600));
  EXPECT_TRUE(rig.youWon->activeSelf());
  EXPECT_TRUE(rig.dance->win);
  EXPECT_EQ(rig.timeScale(), 0);
  // The call stands in for the end of the animation. It alone is enough for the next frame to
  // finish the battle and let time run again.
  rig.youWon->GetComponent<ComunucateWinAnimationFinished>()->ImDone();
  rig.world.Frame();
  EXPECT_FALSE(rig.dance->danceBattleStarted);
  EXPECT_EQ(rig.timeScale(), 1);
}

TEST(WonEndTest, FirstWonBattleEndsTheDanceLessonOnce) {
  DanceRig rig;
  rig.UseMove(0);
  ASSERT_FALSE(rig.gm->tutorialFirstDanceMovePerformed);
  rig.StartBattle();
  rig.WinGestures();
  ASSERT_TRUE(rig.FinishWin());
  EXPECT_EQ(rig.gm->tutorialPhase, 1);
  EXPECT_TRUE(rig.gm->tutorialFirstDanceMovePerformed);

  // 2 is chosen so that both possible mistakes would show: a second win that set the phase to 1
  // again, and one that added 1 to it.
  rig.gm->tutorialPhase = 2;
  rig.StartBattle();
  rig.WinGestures();
  ASSERT_TRUE(rig.FinishWin());
  EXPECT_EQ(rig.gm->tutorialPhase, 2) << "later wins leave the lesson alone";
}

// One answered gesture leaves one pose effect and two stars. With the time scale at 0, scaled time
// does not advance, so their lifetimes have to run on unscaled time or they would stay for the
// whole battle.
TEST(EffectsTest, PoseEffectsAndStarsRemoveThemselvesWhileTimeStandsStill) {
  DanceRig rig;
  rig.UseMove(0);
  rig.StartBattle();
  rig.Answer();
  EXPECT_EQ(rig.Live<VFXForPoses>(), 1u);
  EXPECT_EQ(rig.Live<DecorationStar>(), 2u);
  EXPECT_EQ(rig.timeScale(), 0);
  rig.Seconds(1.0);
  EXPECT_EQ(rig.Live<VFXForPoses>(), 0u);
  EXPECT_EQ(rig.Live<DecorationStar>(), 0u);
}

TEST(EffectsTest, EachGestureMakesTheEnemyReelAndSettle) {
  DanceRig rig;
  rig.UseMove(0);
  rig.StartBattle();
  rig.Answer();
  Animator& enemy = *rig.enemy->GetComponent<Animator>();
  // The reel and the return to idle also play during the battle, while the time scale is 0.
  EXPECT_EQ(enemy.CurrentStateName(), "Hit");
  rig.Seconds(0.5);
  EXPECT_EQ(enemy.CurrentStateName(), "Idle");
}

// ---- the coin payment ----

struct RewardCase {
  int minCoins, maxCoins;
  // The value the random source hands out for the count, from 0 to 1. With the range 1 to 5, a
  // draw of 0.5 gives 1 + 0.5 * 4 = 3 coins.
  double countDraw;
  int paid;
};

class RewardTest : public ::testing::TestWithParam<RewardCase> {};

// Rewards draws the count first and then one scatter value per coin, so the queue must be filled
// in that order. An extra or changed draw in Rewards would shift all values behind it.
TEST_P(RewardTest, PaysTheDrawnCountEachCoinSlowerThanTheLast) {
  const RewardCase c = GetParam();
  DanceRig rig;
  rig.dance->minCoinsRange = c.minCoins;
  rig.dance->maxCoinsRange = c.maxCoins;
  rig.dance->coinStartPosition = {1, -2, 0};
  rig.gm->coinIconPosition = {-2.5f, 5.5f, 0};
  rig.dance->initialCoinSpeed = 4;
  Random& random = rig.world.runtime().random;
  random.Queue(c.countDraw);
  for (int i = 0; i < c.paid; ++i) random.Queue(i % 2 ? 1.0 : 0.0);  // scatter -0.5 or +0.5
  // The starts of both sources are added up, so the check is one sound per coin, whichever source
  // plays it.
  const unsigned sounds = rig.gm->sfx1->playSerial + rig.gm->sfx2->playSerial;
  rig.dance->Rewards();
  // An empty queue proves that exactly one draw for the count and one per coin were made.
  EXPECT_EQ(random.Queued(), 0u);
  auto coins = rig.world.scene().FindObjectsOfType<CoinBehavior>();
  ASSERT_EQ(coins.size(), static_cast<size_t>(c.paid));
  for (int i = 0; i < c.paid; ++i) {
    const CoinBehavior& coin = *coins[static_cast<size_t>(i)];
    // The step of 0.2 is taken before the coin gets its speed: the first coin flies at 3.8, the
    // ninth at 4 - 1.8 = 2.2.
    EXPECT_NEAR(coin.speed, 4 - 0.2f * static_cast<float>(i + 1), 1e-5) << i;
    // The same scatter value is applied to x and y, so coins spread along a diagonal through the
    // start position: (0.5, -2.5) or (1.5, -1.5) here.
    const float r = i % 2 ? 0.5f : -0.5f;
    EXPECT_NEAR(coin.gameObject().position().x, 1 + r, 1e-5);
    EXPECT_NEAR(coin.gameObject().position().y, -2 + r, 1e-5);
    EXPECT_EQ(coin.targetposition, rig.gm->coinIconPosition);
    EXPECT_EQ(coin.gameObject().tag, "Coin");
  }
  EXPECT_EQ(rig.gm->sfx1->playSerial + rig.gm->sfx2->playSerial,
            sounds + static_cast<unsigned>(c.paid));
  EXPECT_EQ(rig.gm->sfx2->clip.name, "sfx_reward_coin");
}

// Fox pays 5 to 9, every other move 1 to 4; the upper bound is never paid.
INSTANTIATE_TEST_SUITE_P(Ranges, RewardTest,
                         ::testing::Values(RewardCase{5, 10, 0.0, 5}, RewardCase{5, 10, 1.0, 9},
                                           RewardCase{1, 5, 0.0, 1}, RewardCase{1, 5, 1.0, 4},
                                           RewardCase{1, 5, 0.5, 3}));

TEST(RewardTest, ShieldPaymentsGoOnFromTheLastSpeed) {
  DanceRig rig;
  // With the upper bound left out, the range 2 to 3 can only give 2 coins, so no draw has to be
  // queued. Two payments are four coins, and 4 - 4 * 0.2 = 3.2.
  rig.dance->minCoinsRange = 2;
  rig.dance->maxCoinsRange = 3;
  rig.dance->initialCoinSpeed = 4;
  rig.dance->Rewards();
  rig.dance->Rewards();
  EXPECT_NEAR(rig.dance->initialCoinSpeed, 3.2f, 1e-5);
}

// A long streak of shield payments with no won battle between them: the
// speed stops at the smallest step, and every coin still reaches the counter.
TEST(RewardTest, ALongShieldStreakStillBringsEveryCoinHome) {
  DanceRig rig;
  rig.UseMove(2);
  // Sets the icon position the coins aim at, so it has to come before the first payment.
  rig.gm->GetReadyToStart();
  rig.dance->coinStartPosition = {0, -1, 0};
  rig.dance->minCoinsRange = 4;
  rig.dance->maxCoinsRange = 5;
  rig.dance->initialCoinSpeed = 4;
  CollectCoin& counter = *rig.world.scene().FindObjectOfType<CollectCoin>();
  const int before = counter.coins;
  for (int payment = 0; payment < 6; ++payment) rig.dance->Rewards();  // 24 coins
  // Without the floor, 24 steps would give 4 - 4.8 = -0.8, and coins would never arrive. The speed
  // gets to 0.2 with the nineteenth coin and the last five keep it.
  EXPECT_FLOAT_EQ(rig.dance->initialCoinSpeed, 0.2f);
  for (const CoinBehavior* coin : rig.world.scene().FindObjectsOfType<CoinBehavior>())
    EXPECT_GT(coin->speed, 0.1f);
  rig.world.Frames(120);
  EXPECT_EQ(counter.coins, before + 24);
  EXPECT_EQ(rig.Count("Coin"), 0u);
}

TEST(RewardTest, CoinsFlyToTheCounterWhichCountsThem) {
  DanceRig rig;
  rig.UseMove(1);
  rig.gm->GetReadyToStart();  // takes the icon's place for the coins to aim at
  rig.dance->coinStartPosition = {0, -1, 0};
  rig.dance->initialCoinSpeed = 4;
  // Only the count is fixed. The scatter draws that follow are not queued, so the coins must
  // arrive from wherever they are scattered.
  rig.world.runtime().random.Queue(0.0);  // five coins
  rig.dance->Rewards();
  CollectCoin& counter = *rig.world.scene().FindObjectOfType<CollectCoin>();
  const int before = counter.coins;
  rig.world.Frames(30);
  EXPECT_EQ(counter.coins, before + 5);
  EXPECT_EQ(rig.Count("Coin"), 0u);
}

// The range guarantees at least one coin if a template were there, so a count of 0 can only come
// from the null template. The payment is skipped with a log line and does not crash.
TEST(RewardTest, NoTemplateIsReportedAndPaysNothing) {
  DanceRig rig;
  rig.dance->coinPrefab = nullptr;
  rig.dance->minCoinsRange = 1;
  rig.dance->maxCoinsRange = 5;
  rig.dance->Rewards();
  EXPECT_EQ(rig.Count("Coin"), 0u);
  EXPECT_TRUE(rig.world.runtime().log.Contains("no coin template"));
}

// ---- the boss battle's branch ----

// What the boss's constraint attack does to start a battle on the clear
// screen of the boss phase.
void StartBossBattle(DanceRig& rig) {
  // The spawner needs a frame before it allows a boss battle. A failed ASSERT returns from this
  // helper only; the calling test goes on.
  rig.world.Frame();
  ASSERT_TRUE(rig.spawner->startBossBattlePossible);
  rig.dance->bossDanceBattleFinished = false;
  rig.dance->danceBattleStarted = true;
  rig.dance->gestureMade = false;
  rig.dance->chooseEstablishedOnce = false;
  rig.dance->currentDanceMoveGesture = 0;
  // Both axes are reset to "None", so a swipe left over from before the battle cannot be taken as
  // its first gesture.
  rig.input->danceModeGestureH = rig.input->danceModeGestureV = "None";
  rig.overlay->SetActive(true);
  rig.PlayIntro();
}

TEST(BossBattleTest, LightningGrowsWithEachGestureAndTheWinFreesTheHeroine) {
  DanceRig rig;
  rig.UseMove(2);
  StartBossBattle(rig);
  ASSERT_EQ(rig.dance->currentDanceMove, 6);
  const int last = rig.dance->numberOfGesturesForDanceMove;
  // The number of gestures is held as the last index, not as a count: a list of five gives 4. The
  // loop below therefore runs up to and including last.
  ASSERT_EQ(last, static_cast<int>(rig.dance->bossGesturesToPerformDM2.size()) - 1);
  auto* lightning =
      rig.world.scene().FindIncludingInactive("Lightning0")->GetComponent<SpriteRenderer>();
  // The step is an integer division on the 0 to 255 scale, so the remainder is lost. Were last 4,
  // it would be 63 / 255, and four gestures would reach 252 / 255, just under full. Dividing in
  // floating point here would miss the tolerance.
  const float step = static_cast<float>(255 / last) / 255.f;
  for (int i = 0; i <= last; ++i) {
    rig.Answer();
    // By now the opacity has been reset to 0, so comparing it with the growing value would fail.
    if (i == last) break;  // counting the last gesture ends the battle in the same step
    EXPECT_NEAR(rig.dance->currentOpacity, step * static_cast<float>(i + 1), 1e-5) << i;
    EXPECT_NEAR(lightning->color.a, rig.dance->currentOpacity, 1e-5);
  }
  EXPECT_EQ(rig.Live<VFXForPoses>(), 0u) << "no poses in a boss battle";
  EXPECT_EQ(rig.Live<DecorationStar>(), 0u);
  // The step that counts the last gesture ends the battle at once.
  EXPECT_FALSE(rig.dance->danceBattleStarted);
  EXPECT_FALSE(rig.dance->activateDanceMove);
  EXPECT_EQ(rig.dance->currentAnimationState, States::BattleNotStarted);
  EXPECT_EQ(rig.dance->currentOpacity, 0);
  EXPECT_EQ(lightning->color.a, 0);
  EXPECT_FALSE(lightning->gameObject().activeSelf());
  EXPECT_EQ(rig.world.scene()
                .FindIncludingInactive("MiddleBoss")
                ->GetComponent<SpriteRenderer>()
                ->sprite.name,
            "boss_middle");
  EXPECT_FALSE(rig.overlay->activeSelf());
  EXPECT_EQ(rig.heroineAnimator->CurrentStateName(), "Falling Normal Break");
  EXPECT_FALSE(rig.gm->dead);
  EXPECT_FALSE(rig.dance->bossDanceBattleFinished) << "the boss fight goes on";
}

TEST(BossBattleTest, AOneGestureBossListLightsTheBossFullyWithoutDividingByZero) {
  DanceRig rig;
  rig.UseMove(0);
  // The list is replaced before the battle starts, because the gesture count is taken from it
  // during the start.
  rig.dance->bossGesturesToPerformDM0 = {"up"};
  StartBossBattle(rig);
  ASSERT_EQ(rig.dance->numberOfGesturesForDanceMove, 0);
  rig.Swipe("up");
  rig.world.Frames(2);
  // The last index is 0, so the usual 255 / last cannot be used; the increment is 1, full opacity
  // in one step.
  EXPECT_FLOAT_EQ(rig.dance->opacityIncrement, 1);
  EXPECT_FALSE(rig.dance->activateDanceMove) << "its only gesture wins the battle";
  EXPECT_FALSE(rig.gm->dead);
}

TEST(BossBattleTest, TimeoutEndsTheBossFightWithADeath) {
  DanceRig rig;
  rig.UseMove(0);
  StartBossBattle(rig);
  // One answered gesture lights the lightning first, so the check for opacity 0 further down
  // really tests a reset.
  rig.Answer();
  // 1.6 s without a gesture is longer than the time limit allows.
  rig.Seconds(1.6);
  EXPECT_TRUE(rig.gm->dead);
  EXPECT_TRUE(rig.dance->bossDanceBattleFinished);
  // The death leaves the music in FadingOut with the boss battle marked as finished, which is the
  // state AfterBossMusicTest starts from.
  EXPECT_EQ(rig.gm->currentBGMState, MyGameManager::BGMState::FadingOut);
  EXPECT_EQ(rig.dance->currentOpacity, 0);
  EXPECT_FALSE(rig.overlay->activeSelf());
  EXPECT_EQ(rig.dance->currentAnimationState, States::BattleNotStarted);
}

// ---- music once a boss battle is over ----

struct MusicCase {
  bool story;
  const char* track;
  MyGameManager::BGMState settled;
};

class AfterBossMusicTest : public ::testing::TestWithParam<MusicCase> {};

// The music goes through FadingOut, the change of track, FadingIn and a settled state.
// triggerStoryRewardPanel decides which track and which settled state come next.
TEST_P(AfterBossMusicTest, FadesOutStartsTheTrackAndFadesIn) {
  const MusicCase c = GetParam();
  DanceRig rig;
  AudioSource& music = *rig.gm->BGM;
  music.volume = 0.65f;
  rig.dance->bossDanceBattleFinished = true;
  rig.gm->triggerStoryRewardPanel = c.story;
  rig.gm->currentBGMState = MyGameManager::BGMState::FadingOut;
  rig.world.Frame();
  // One frame takes 0.05 off the volume. From 0.65 the fade needs about 13 frames, well inside the
  // 40 allowed for each direction.
  EXPECT_NEAR(music.volume, 0.6f, 1e-4);
  for (int i = 0; i < 40 && rig.gm->currentBGMState == MyGameManager::BGMState::FadingOut; ++i)
    rig.world.Frame();
  EXPECT_EQ(music.clip.name, c.track);
  EXPECT_TRUE(music.isPlaying);
  for (int i = 0; i < 40 && rig.gm->currentBGMState == MyGameManager::BGMState::FadingIn; ++i)
    rig.world.Frame();
  EXPECT_EQ(rig.gm->currentBGMState, c.settled);
  // The tolerance covers the rounding error that builds up from adding 0.05 again and again.
  EXPECT_GE(music.volume, 0.65f - 1e-4);
}

INSTANTIATE_TEST_SUITE_P(
    Tracks, AfterBossMusicTest,
    ::testing::Values(MusicCase{false, "music_normal", MyGameManager::BGMState::NormalBGM},
                      MusicCase{true, "music_story", MyGameManager::BGMState::StoryRewardBGM}));

TEST(AfterBossMusicTest, DuringABossFightTheMusicIsNotTouchedHere) {
  DanceRig rig;
  rig.gm->BGM->volume = 0.5f;
  rig.dance->bossDanceBattleFinished = false;
  // The state asks for a fade, so the unfinished boss battle is the only thing that can hold the
  // volume at 0.5.
  rig.gm->currentBGMState = MyGameManager::BGMState::FadingOut;
  rig.world.Frames(3);
  EXPECT_EQ(rig.gm->BGM->volume, 0.5f);
}

}  // namespace
}  // namespace groove
