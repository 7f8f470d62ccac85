// The store, the purchase bar, the buy-coins gate, the coin pack with its
// burst and the rewarded video, in the real game scene.
#include <gtest/gtest.h>

#include "economy/EffectCoinBehavior.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Slider.h"
#include "freefall/ScrollingObject.h"
#include "run/GameSceneRig.h"

namespace groove {
namespace {

using test::GameSceneRig;
using BackKey = MyGameManager::BackPhoneKeyState;

class StoreTest : public ::testing::Test {
 protected:
  // Closes the announcements before each test of this fixture. Tests that build their own
  // GameSceneRig have to repeat this tap.
  void SetUp() override { r.Tap("AnnouncementsOk"); }
  void OpenStore() {
    r.Tap("StoreButton");
    r.world.Frames(30);  // the window has risen
  }
  // Needs an open store. The 15 frames let the page finish changing before the next tap.
  void ToCoins() {
    r.Tap("CoinsTabButton");
    r.world.Frames(15);
  }
  int FlyingCoins() {
    return static_cast<int>(r.world.scene().FindObjectsOfType<EffectCoinBehavior>().size());
  }
  GameSceneRig r;
};

TEST_F(StoreTest, OpeningShowsTheBalanceAndTheDescriptionsAreTheGamesOwn) {
  r.coins->coins = 42;  // earned in runs since the last opening
  OpenStore();
  EXPECT_EQ(r.StoreState(), 1);
  EXPECT_EQ(r.Get<Text>("PlayerCoins").text, "42");
  EXPECT_EQ(r.gm->backPhoneKeyState, BackKey::CloseStores);
  EXPECT_TRUE(r.store->scrollingObjects[0]->otherMenuActive) << "the sky holds still";
  EXPECT_TRUE(r.Shown("DancePage"));
  EXPECT_FALSE(r.Shown("CoinPage"));
  const char* texts[] = {
      "Basic Dance Move \n \n Extra Benefit: None",
      "Dance Move gifted by the great fox \n \n Extra Benefit: gain more coins when you defeat an "
      "enemy",
      "Break Dance Move \n \n Extra Benefit: Creates a temporary shield",
      "Prove you are worth to perform this move \n \n Extra Benefit: Invincibility Dash to "
      "progress "
      "fast"};
  const char* entries[] = {"StoreEntryBasic", "StoreEntryFox", "StoreEntryBreak",
                           "StoreEntrySecret"};
  for (int id = 0; id < 4; ++id) {
    // The panel is filled by a direct call, without a tap. The array order equals the move ids, so
    // the index can be compared with danceMoveId.
    r.Get<ClassPurchaseManager>(entries[id]).ShowDetailsPanel();
    EXPECT_EQ(r.Get<Text>("DetailsDescription").text, texts[id]);
    EXPECT_EQ(r.store->danceMoveId, id);
    // The expected price comes from the entry itself, so a change of prices in the scene does not
    // break the test.
    EXPECT_EQ(r.Get<Text>("DetailsPrice").text,
              std::to_string(r.Get<ClassPurchaseManager>(entries[id]).priceInCoinsInput));
  }
}

// A purchase by the details panel's buy button.
struct BuyCase {
  const char* entry;
  int coinsBefore;
  bool ownedBefore;
  // Whether the purchase must go through. If not, the balance, the counters and the save stay out
  // of it and the panel remains open.
  bool bought;
  int learnedAfter;  // numberOfDMLearned, from 1
  int packsAfter;    // numberOfCoinsPurchasedWithThisDM, from 1
};

// The boundary is the exact price: with fox coins the balance ends at 0, with one less nothing
// changes. Buying the fox move raises the lessons learned to 2 and resets the packs to 0; the
// secret move leaves the lessons at 1 and sets the packs to 100.
TEST_F(StoreTest, APurchaseAtThePriceGoesThroughAndOneCoinShortChangesNothing) {
  const int fox = r.Get<ClassPurchaseManager>("StoreEntryFox").priceInCoinsInput;
  const int secret = r.Get<ClassPurchaseManager>("StoreEntrySecret").priceInCoinsInput;
  const BuyCase cases[] = {
      {"StoreEntryFox", fox, false, true, 2, 0},
      {"StoreEntryFox", fox - 1, false, false, 1, 1},
      {"StoreEntryFox", fox + 10, true, false, 1, 1},     // owned already
      {"StoreEntrySecret", secret, false, true, 1, 100},  // the secret move is no lesson
  };
  for (const BuyCase& c : cases) {
    SCOPED_TRACE(std::string(c.entry) + " with " + std::to_string(c.coinsBefore));
    // Each case gets a scene of its own, because a purchase changes ownership, balance and
    // counters that the next case would inherit.
    GameSceneRig g;
    g.Tap("AnnouncementsOk");
    auto& entry = g.Get<ClassPurchaseManager>(c.entry);
    g.danceMoves->danceMovesAquired[entry.danceMoveId] = c.ownedBefore;
    // Starts at 1 so that a reset to 0 can be told from a counter that was never touched.
    g.gm->numberOfCoinsPurchasedWithThisDM = 1;
    g.coins->coins = c.coinsBefore;
    g.Tap("StoreButton");
    g.world.Frames(30);
    g.Tap(c.entry);
    ASSERT_TRUE(g.Shown("DetailsPanel"));
    g.Tap("BuyButton");
    EXPECT_EQ(g.danceMoves->danceMovesAquired[entry.danceMoveId], c.bought || c.ownedBefore);
    EXPECT_EQ(g.coins->coins, c.bought ? c.coinsBefore - entry.priceInCoinsInput : c.coinsBefore);
    EXPECT_EQ(g.gm->numberOfDMLearned, c.learnedAfter);
    EXPECT_EQ(g.gm->numberOfCoinsPurchasedWithThisDM, c.packsAfter);
    EXPECT_EQ(g.Shown("DetailsPanel"), !c.bought) << "a refusal leaves the panel open";
    if (!c.bought) continue;
    EXPECT_EQ(g.Get<Text>("PlayerCoins").text, std::to_string(g.coins->coins));
    EXPECT_EQ(g.Get<Text>("CoinsInfo").text, std::to_string(g.coins->coins));
    EXPECT_FALSE(entry.currentButton->enabled());
    EXPECT_TRUE(entry.learnedMessage->activeSelf());
    // On disk at once, before anything else can happen.
    const SavedGame saved = g.Saved();
    EXPECT_EQ(saved.coins, g.coins->coins);
    // The cases that are bought concern only moves 1 and 3, so these two saved flags are enough.
    EXPECT_TRUE(entry.danceMoveId == 1 ? saved.aquiredDanceMove1 : saved.aquiredDanceMove3);
  }
}

// Two things hold the window open, the video question and the flying coins. In both cases
// CloseMainStore refuses but still sets the back key to CanExitGame. Answering No to the question
// puts CloseStores back.
TEST_F(StoreTest, TheWindowStaysOpenWhileTheQuestionIsUpOrCoinsFly) {
  OpenStore();
  ToCoins();
  r.Tap("VideoRewardButton");
  EXPECT_EQ(r.gm->backPhoneKeyState, BackKey::NotApplicable);
  r.store->MoveToDanceMovesStore();  // refused while the question is up
  // Page state 1 is the coins page; 2 is the dance moves page.
  EXPECT_EQ(r.PageState(), 1);
  r.store->CloseMainStore();
  EXPECT_EQ(r.StoreState(), 1);
  EXPECT_EQ(r.gm->backPhoneKeyState, BackKey::CanExitGame) << "set even when refused";
  r.Tap("RewardsVideoNo");
  EXPECT_EQ(r.gm->backPhoneKeyState, BackKey::CloseStores);

  r.coins->coins = 20;
  // The gate has to be worked out again after the balance is changed by hand, or the pack button
  // would still follow the old one. 20 coins are above the 15 needed with one move learned.
  r.gm->ManageAquieringCoins();
  r.Tap("CoinPackButton");
  EXPECT_TRUE(r.store->cannotExit);
  // The back key is still set to CloseStores at this point, so the press does ask the store to
  // close, and cannotExit refuses it.
  r.world.BackFrame();
  EXPECT_EQ(r.StoreState(), 1) << "held open by the flying coins";
  EXPECT_EQ(r.gm->backPhoneKeyState, BackKey::CanExitGame);
  r.world.Frames(60);  // about 50 frames of fading
  EXPECT_FALSE(r.store->cannotExit);
  EXPECT_EQ(FlyingCoins(), 0);
  r.Tap("StoreClose");
  EXPECT_EQ(r.StoreState(), 2);
  EXPECT_EQ(r.PageState(), 2) << "opens on the dance moves next time";
  EXPECT_FALSE(r.store->scrollingObjects[0]->otherMenuActive);
}

// The balance, both texts and the save must all show 30 + 100 = 130 right after the tap, without
// waiting for the burst to end.
TEST_F(StoreTest, TheCoinPackPaysAHundredAndBurstsTwentyCoins) {
  r.coins->coins = 30;
  OpenStore();
  ToCoins();
  r.Tap("CoinPackButton");
  EXPECT_EQ(r.coins->coins, 130);
  EXPECT_EQ(r.Get<Text>("CoinsInfo").text, "130");
  EXPECT_EQ(r.Get<Text>("PlayerCoins").text, "130");
  EXPECT_EQ(r.Saved().coins, 130);
  EXPECT_EQ(r.gm->numberOfCoinsPurchasedWithThisDM, 1);
  EXPECT_EQ(FlyingCoins(), 20);
  int last = 0;
  for (auto* c : r.world.scene().FindObjectsOfType<EffectCoinBehavior>()) {
    last += c->last ? 1 : 0;
    EXPECT_GE(c->speed, EffectCoinBehavior::kMinSpeed);
    EXPECT_LE(c->speed, EffectCoinBehavior::kMaxSpeed);
  }
  // Exactly one coin carries the last flag, since that coin releases cannotExit. With none the
  // store would stay locked; with several it would be released early.
  EXPECT_EQ(last, 1);
  EXPECT_FALSE(r.world.runtime().drawList().items.empty());

  // The last coin leaving the view before it has faded still lets the store go.
  r.world.Frames(30);
  // The store must still be locked here, or the release below would prove nothing.
  ASSERT_TRUE(r.store->cannotExit);
  for (auto* c : r.world.scene().FindObjectsOfType<EffectCoinBehavior>())
    if (c->last) c->gameObject().SetPosition({0, 40, 0});
  r.world.Frames(2);
  EXPECT_FALSE(r.store->cannotExit);
}

// The buy-coins gate: by the moves learned, the packs taken and the coins
// (the purchase bar's goal is 100 here, so 100 coins fill it).
struct GateCase {
  int learned, packs, coins;
  bool open;
  const char* message;  // null: the text is not checked
};

// With one move learned the gate needs 15 coins and fewer than two packs. With two moves, coins
// are not needed but the second pack shuts it. With three, five packs do not. A full bar shuts it
// for one and for three moves.
TEST_F(StoreTest, TheBuyCoinsGateByMovesLearned) {
  const GateCase cases[] = {
      {1, 0, 14, false, "Play a little bit more before buying coins ^_^"},
      {1, 0, 15, true, nullptr},
      {1, 1, 60, true, nullptr},
      {1, 2, 60, false, "Play a little bit more before buying coins ^_^"},
      {1, 0, 100, false, nullptr},  // the bar is full: the next move is affordable
      {2, 1, 0, true, nullptr},
      {2, 2, 0, false, "Enough buying coins until you learn a new Dance Move"},
      {3, 5, 0, true, nullptr},
      {3, 0, 100, false, "This is a beta and the End of the story is not available :P"},
      {4, 0, 0, false, nullptr},
  };
  OpenStore();
  ToCoins();
  Slider& bar = *r.gm->purchaseProgress;
  for (const GateCase& c : cases) {
    SCOPED_TRACE("learned " + std::to_string(c.learned) + ", packs " + std::to_string(c.packs) +
                 ", coins " + std::to_string(c.coins));
    r.gm->numberOfDMLearned = c.learned;
    r.gm->numberOfCoinsPurchasedWithThisDM = c.packs;
    r.coins->coins = c.coins;
    // The goal is set to a round 100 for the table, in place of the price the scene would give it.
    bar.maxValue = 100;
    r.gm->ManageAquieringCoins();
    EXPECT_EQ(r.gm->purchaseCoinsButton->enabled(), c.open);
    EXPECT_EQ(r.Shown("CantBuyCoinsMessage"), !c.open);
    if (c.message) {
      EXPECT_EQ(r.Get<Text>("CantBuyCoinsText").text, c.message);
    }
  }
}

// The goal is the lowest move id not owned, chosen at the start of a run and kept until a death.
// The second case owns move 3 but not 2, so an aim at the highest or the last move would fail.
TEST_F(StoreTest, ThePurchaseBarAimsAtTheFirstMoveNotOwnedUntilTheNextDeath) {
  struct Case {
    bool owned[4];
    const char* icon;
    const char* priceOf;  // the entry whose price is the goal; null: the last one stays
  };
  const Case cases[] = {
      {{true, false, false, false}, "move_fox", "StoreEntryFox"},
      {{true, true, false, true}, "move_break", "StoreEntryBreak"},  // move 2 over move 3
      {{true, true, true, true}, "icon_check", nullptr},
  };
  Image& icon = *r.gm->nextDanceMoveIconToPurchase;
  Slider& bar = *r.gm->purchaseProgress;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.icon);
    for (int i = 0; i < 4; ++i) r.danceMoves->danceMovesAquired[i] = c.owned[i];
    // Kept for the case with all moves owned, where there is no next price and the bar must keep
    // its old goal.
    const float before = bar.maxValue;
    r.StartRun();
    EXPECT_EQ(icon.sprite.name, c.icon);
    EXPECT_EQ(bar.maxValue,
              c.priceOf ? r.Get<ClassPurchaseManager>(c.priceOf).priceInCoinsInput : before);
    EXPECT_EQ(r.gm->bossProgress->maxValue, r.gm->timeForBossBattle);
    r.coins->coins = 7;
    r.world.Frame();
    EXPECT_EQ(bar.value, 7) << "coins against the price, every frame";
    // Dying is part of the setup for the next case: only a death lets the next run choose its goal
    // again.
    r.gm->dead = true;
    r.world.Frame();
    r.Tap("MainMenuButton");
  }
  // Chosen once per run: a purchase in between does not move the goal.
  for (int i = 0; i < 4; ++i) r.danceMoves->danceMovesAquired[i] = i == 0;
  r.StartRun();
  // The fox move becomes owned in the middle of the run, yet the icon must stay on it after the
  // retry.
  r.danceMoves->danceMovesAquired[1] = true;
  r.gm->RetryButton();  // no death in between: iconFound holds
  EXPECT_EQ(icon.sprite.name, "move_fox");
}

TEST_F(StoreTest, ARewardedVideoPaysOnlyWhenWatchedToItsEnd) {
  r.coins->coins = 5;
  OpenStore();
  ToCoins();
  r.Tap("VideoRewardButton");
  r.Tap("RewardsVideoYes");
  ASSERT_TRUE(r.LocalAds().ShowingRewarded());
  // Two seconds in, the video has not reached its end, so closing it must leave the 5 coins as
  // they are.
  r.world.Frames(120);
  r.TapAdClose();  // left early: nothing
  EXPECT_FALSE(r.LocalAds().Showing());
  EXPECT_EQ(r.coins->coins, 5);
  EXPECT_TRUE(r.Shown("RewardsVideoConfirmationPanel")) << "the question stays for another try";
  EXPECT_EQ(r.gm->backPhoneKeyState, BackKey::NotApplicable);

  for (int watched = 1; watched <= 2; ++watched) {
    r.Tap("VideoRewardButton");
    r.Tap("RewardsVideoYes");
    // Plays the whole video and five frames more. It closes by itself, without a tap on its close
    // button.
    r.world.Frames(static_cast<int>(LocalAdSdk::kRewardedSeconds * 60) + 5);
    EXPECT_FALSE(r.LocalAds().Showing());
    // The first video brings 5 to 25, the second to 45. The abandoned one must not count towards
    // either.
    EXPECT_EQ(r.coins->coins, 5 + 20 * watched);
    EXPECT_EQ(r.Saved().coins, 5 + 20 * watched);
    EXPECT_EQ(r.Get<Text>("PlayerCoins").text, std::to_string(r.coins->coins));
    EXPECT_FALSE(r.Shown("RewardsVideoConfirmationPanel"));
    EXPECT_EQ(r.gm->backPhoneKeyState, BackKey::CloseStores);
    EXPECT_GT(FlyingCoins(), 0);
    // Lets the burst fade out before the next round, since flying coins keep the store locked.
    r.world.Frames(60);
  }
  EXPECT_EQ(r.gm->numberOfCoinsPurchasedWithThisDM, 0) << "videos are not packs";
}

TEST_F(StoreTest, AdRemovalAndItsFailurePanel) {
  OpenStore();
  ToCoins();
  // The failure is reported by a direct call. It must only show its panel, and the OK button must
  // close it again.
  r.Get<PurchaseManager>("PurchaseManager").RemoveAdsPurchaseFailed();
  EXPECT_TRUE(r.Shown("RemoveAdsFailedPanel"));
  r.Tap("RemoveAdsFailedOk");
  EXPECT_FALSE(r.Shown("RemoveAdsFailedPanel"));
  EXPECT_FALSE(r.Shown("RemoveAdsButton")) << "hidden when the scene starts";
  r.purchase->PayToRemoveAds();
  // A successful payment also takes the rewarded video button away and is saved at once.
  EXPECT_TRUE(r.gm->hideAds);
  EXPECT_FALSE(r.Object("VideoRewardButton").activeSelf());
  EXPECT_TRUE(r.Saved().ads);
}

// The ad service belongs to the runtime and outlives the scene, so a callback kept past the change
// of scene would call into a destroyed manager.
TEST_F(StoreTest, NoAdEventReachesAGameSceneThatIsGone) {
  r.ads->ShowRewardedAd();
  ASSERT_TRUE(r.LocalAds().Showing());
  // Another scene replaces the game while the video plays.
  r.world.runtime().SetScene(std::make_unique<Scene>(r.world.runtime(), "elsewhere"));
  EXPECT_FALSE(r.LocalAds().HasCallbacks()) << "the manager's callbacks left with it";
  // Runs past the end of the video, the moment a reward would be given if a callback were still
  // registered.
  r.world.Frames(static_cast<int>(LocalAdSdk::kRewardedSeconds * 60) + 5);
  EXPECT_FALSE(r.LocalAds().Showing());
  for (std::string_view line : r.world.runtime().log.Lines())
    EXPECT_EQ(line.find("give rewards"), std::string::npos) << line;
}

}  // namespace
}  // namespace groove

namespace groove {
namespace {

// Every third death is a break followed by an interstitial, with and without
// one ready; the menu comes back by the ad's close or at once.
TEST(InterstitialTest, DeathsThreeAndSixWithAndWithoutAnAdReady) {
  for (bool ready : {false, true}) {
    SCOPED_TRACE(ready ? "an ad ready" : "no ad ready");
    test::GameSceneRig r;
    r.Tap("AnnouncementsOk");
    // The tutorial is marked as done, so its lessons do not act in these runs.
    r.gm->tutorialCompleted = true;
    r.LocalAds().interstitialReady = ready;
    for (int death = 1; death <= 6; ++death) {
      SCOPED_TRACE("death " + std::to_string(death));
      // After the break at death 3 the player is back in the menu, so death 4 starts a new run
      // like death 1. The other deaths leave the game-over panel, from which the run goes on by
      // Retry.
      if (death == 1 || death == 4) {
        r.StartRun();
      } else {
        r.Tap("RetryButton");
        // A retry does not start the run at once, so up to 240 frames, four seconds, are allowed
        // for gameStarted.
        for (int i = 0; i < 240 && !r.gm->gameStarted; ++i) r.world.Frame();
      }
      r.gm->dead = true;
      r.world.Frame();
      const bool brk = death % 3 == 0;
      EXPECT_EQ(r.Shown("BreakTime"), brk);
      EXPECT_EQ(r.Shown("GameOver"), !brk);
      if (!brk) continue;
      // 95 frames are about 1.58 s, just past the 1.5 s the panel is held.
      r.world.Frames(95);  // 1.5 s to read the panel
      EXPECT_EQ(r.LocalAds().Showing(), ready);
      EXPECT_EQ(r.Shown("BreakTime"), ready) << "the panel waits only for an ad on screen";
      if (ready) {
        r.world.Frames(190);
        r.TapAdClose();
        EXPECT_FALSE(r.LocalAds().Showing());
        EXPECT_FALSE(r.Shown("BreakTime"));
      }
      // Checked for both values of ready: the way back to the menu must not depend on whether an
      // ad could be shown.
      EXPECT_TRUE(r.Shown("Menu"));
    }
  }
}

}  // namespace
}  // namespace groove
