// The run flow: start-up, the main loop and the operations that start,
// restart and leave a run, difficulty, menus and pause, the tutorial and the
// coin income. Deaths and breaks, music, story screens and the back key have
// files of their own (MyGameManagerDeaths.cpp and the others).
#include "run/MyGameManager.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "boss/BossBrain.h"
#include "dance/DanceMovesManager.h"
#include "dance/DanceMovesPanel.h"
#include "economy/ClassPurchaseManager.h"
#include "economy/MediationAdsManager.h"
#include "economy/PurchaseManager.h"
#include "economy/StoresUIManagement.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "freefall/CollectCoin.h"
#include "freefall/InputManager.h"
#include "freefall/MainSpawner.h"
#include "freefall/PlayerScript.h"
#include "run/MusicFade.h"
#include "run/MyGameManagerParts.h"
#include "run/PlayerDataManager.h"

namespace groove {

using namespace manager_parts;

namespace {

// Boss times before a move is picked: the first boss comes early until the
// first story episode has been seen.
constexpr float kFirstBossTime = 15;
constexpr float kLaterBossTime = 35;
constexpr float kTimeScaleStep = 0.2f;  // per frame, back towards the default

}  // namespace

void MyGameManager::Describe(Schema<MyGameManager>& s) {
  using M = MyGameManager;
  s.Private("gameStarted", &M::gameStarted)
      .Private("rumbles", &M::rumbles)
      .Private("dead", &M::dead)
      .Private("tutorialCompleted", &M::tutorialCompleted)
      .Private("tutorialObstacle", &M::tutorialObstacle)
      .Private("tutorialFirstDanceMovePerformed", &M::tutorialFirstDanceMovePerformed)
      .Private("tutorialFirstObstacleSpawned", &M::tutorialFirstObstacleSpawned)
      .Private("fadeInOnce", &M::fadeInOnce)
      .Private("showBreakTimePanelOnce", &M::showBreakTimePanelOnce)
      .Private("deadCodeOnce", &M::deadCodeOnce)
      .Private("paused", &M::paused)
      .Private("pausedDuringGame", &M::pausedDuringGame)
      .Private("pausedInBattle", &M::pausedInBattle)
      .Private("hideAds", &M::hideAds)
      .Private("boss", &M::boss)
      .Private("reWatchStory", &M::reWatchStory)
      .Private("triggerBossOnce", &M::triggerBossOnce)
      .Private("triggerStoryRewardPanel", &M::triggerStoryRewardPanel)
      .Private("iconFound", &M::iconFound)
      .Private("nextStoryAnimation", &M::nextStoryAnimation)
      .Field("storyRewardViewed", &M::storyRewardViewed)
      .Private("selectRandomTipOnce", &M::selectRandomTipOnce)
      .Private("cantBuyCoins", &M::cantBuyCoins)
      .Private("intersitialShowed", &M::intersitialShowed)
      .Private("announcement", &M::announcement)
      .Field("storeDMLabels", &M::storeDMLabels)
      .Field("rumbleSprites", &M::rumbleSprites)
      .Field("DanceMovesIconsForProgressBar", &M::DanceMovesIconsForProgressBar)
      .Field("newDanceMoveNotVailable", &M::newDanceMoveNotVailable)
      .Field("storyRewardsSpriteRenderer", &M::storyRewardsSpriteRenderer)
      .Field("purchaseProgress", &M::purchaseProgress)
      .Field("bossProgress", &M::bossProgress)
      .Field("BossHP", &M::BossHP)
      .Field("nextDanceMoveIconToPurchase", &M::nextDanceMoveIconToPurchase)
      .Field("unlockedDanceMove", &M::unlockedDanceMove)
      .Field("rumblesButton", &M::rumblesButton)
      .Field("danceMovesInSelectionPanel", &M::danceMovesInSelectionPanel)
      .Field("danceMovesPurchaseButtons", &M::danceMovesPurchaseButtons)
      .Field("reWatchAnimationButtons", &M::reWatchAnimationButtons)
      .Field("purchaseCoinsButton", &M::purchaseCoinsButton)
      .Field("ObjectsToHide", &M::ObjectsToHide)
      .Field("ObjectsToShow", &M::ObjectsToShow)
      .Field("learnedMessages", &M::learnedMessages)
      .Field("adsButton", &M::adsButton)
      .Field("gameOver", &M::gameOver)
      .Field("breakTime", &M::breakTime)
      .Field("danceMoveSelectionPanel", &M::danceMoveSelectionPanel)
      .Field("upperBoss", &M::upperBoss)
      .Field("middleBoss", &M::middleBoss)
      .Field("lowerBoss", &M::lowerBoss)
      .Field("bossBanner", &M::bossBanner)
      .Field("storyRewardPanel", &M::storyRewardPanel)
      .Field("pausePanel", &M::pausePanel)
      .Field("storyHandIcon", &M::storyHandIcon)
      .Field("readyForNextLesson", &M::readyForNextLesson)
      .Field("cantBuyCoinsRightNowMessage", &M::cantBuyCoinsRightNowMessage)
      .Field("exitPanel", &M::exitPanel)
      .Field("reWatchPanel", &M::reWatchPanel)
      .Field("reWatchButtonContainer", &M::reWatchButtonContainer)
      .Field("announcementsPanel", &M::announcementsPanel)
      .Field("coinIconTranform", &M::coinIconTranform)
      .Field("zephTransform", &M::zephTransform)
      .Field("storyRewardContainer", &M::storyRewardContainer)
      .Field("rewardTextBox", &M::rewardTextBox)
      .Field("planeAnimator", &M::planeAnimator)
      .Field("playerAnimator", &M::playerAnimator)
      .Field("tutorialHandAnimator", &M::tutorialHandAnimator)
      .Field("creditsAnimator", &M::creditsAnimator)
      .Field("storyRewardAnimator", &M::storyRewardAnimator)
      .Field("gameOverIconAnimator", &M::gameOverIconAnimator)
      .Field("topRewardBorderAnimator", &M::topRewardBorderAnimator)
      .Field("bottomRewardBorderAnimator", &M::bottomRewardBorderAnimator)
      .Field("spawner", &M::spawner)
      .Field("inputManager", &M::inputManager)
      .Private("gameTime", &M::gameTime)
      .Private("defaultTimeScale", &M::defaultTimeScale)
      .Private("tutotialTimer", &M::tutotialTimer)
      .Field("currentSpeedDifficulty", &M::currentSpeedDifficulty)
      .Field("currentParallaxSpeed", &M::currentParallaxSpeed)
      .Field("maxDifficultySpeed", &M::maxDifficultySpeed)
      .Private("waitReadTimer", &M::waitReadTimer)
      .Private("timeForBossBattle", &M::timeForBossBattle)
      .Private("bestScore", &M::bestScore)
      .Field("tutorialPhase", &M::tutorialPhase)
      .Private("deathsCounter", &M::deathsCounter)
      .Private("currentStoryReward", &M::currentStoryReward)
      .Private("numberOfAnimations", &M::numberOfAnimations)
      .Private("currentPlayedAnimation", &M::currentPlayedAnimation)
      .Private("currentTextDisplayed", &M::currentTextDisplayed)
      .Private("randomTip", &M::randomTip)
      .Private("numberOfCoinsPurchasedWithThisDM", &M::numberOfCoinsPurchasedWithThisDM)
      .Private("numberOfDMLearned", &M::numberOfDMLearned)
      .Private("coinIconPosition", &M::coinIconPosition)
      .Field("timeInfo", &M::timeInfo)
      .Field("rumbleInfo", &M::rumbleInfo)
      .Field("iterationScore", &M::iterationScore)
      .Field("storyText", &M::storyText)
      .Field("unlockedDMInfo", &M::unlockedDMInfo)
      .Field("cantBuyCoinsTextInMessage", &M::cantBuyCoinsTextInMessage)
      .Field("coinPackNote", &M::coinPackNote)
      .Field("coinPackNotes", &M::coinPackNotes)
      .Field("danceMovesPanel", &M::danceMovesPanel)
      .Field("danceMovesManager", &M::danceMovesManager)
      .Field("bossBrain", &M::bossBrain)
      .Field("adManager", &M::adManager)
      .Field("playerDataManager", &M::playerDataManager)
      .Field("coinsAmountScript", &M::coinsAmountScript)
      .Field("purchaseManager", &M::purchaseManager)
      .Field("playerScript", &M::playerScript)
      .Field("storesUIManagement", &M::storesUIManagement)
      .Field("classesScripts", &M::classesScripts)
      .Field("sfx1", &M::sfx1)
      .Field("sfx2", &M::sfx2)
      .Field("BGM", &M::BGM)
      .Field("sfxClips", &M::sfxClips)
      .Field("bgmClips", &M::bgmClips)
      .Private("currentBGMState", &M::currentBGMState)
      .Field("storyRewards", &M::storyRewards)
      .Field("tips", &M::tips)
      .Private("storyRewardPhase", &M::storyRewardPhase)
      .Private("backPhoneKeyState", &M::backPhoneKeyState);

  s.Op("GetReadyToStart", &M::GetReadyToStart)
      .Op("StartGame", &M::StartGame)
      .Op("RetryButton", &M::RetryButton)
      .Op("ReturnToMainMenu", &M::ReturnToMainMenu)
      .Op("ReturnTuMainMenuAfterIntersitialAd", &M::ReturnTuMainMenuAfterIntersitialAd)
      .Op("ExitGame", &M::ExitGame)
      .Op("RegretedExitGame", &M::RegretedExitGame)
      .Op("DanceMoveSelection", &M::DanceMoveSelection)
      .Op("CloseDanceMoveSelection", &M::CloseDanceMoveSelection)
      .Op("ShowCredits", &M::ShowCredits)
      .Op("HideCredits", &M::HideCredits)
      .Op("RumbleToggles", &M::RumbleToggles)
      .Op("PauseGame", &M::PauseGame)
      .Op("ChangeTimeScale", &M::ChangeTimeScale)
      .Op("OpenReWatchPanel", &M::OpenReWatchPanel)
      .Op("CloseReWatchPanel", &M::CloseReWatchPanel)
      .Op("LearnNewMoveNow", &M::LearnNewMoveNow)
      .Op("LearnNewMoveLater", &M::LearnNewMoveLater)
      .Op("ManageAquieringCoins", &M::ManageAquieringCoins);
}

// Start and BossTimeForViewedStory read entry 0 without a bounds check and rely on the length
// enforced here.
void MyGameManager::Validate() {
  // The saved file has exactly four episode flags.
  if (storyRewardViewed.size() != 4)
    throw LoadError("storyRewardViewed: needs 4 entries, one per story episode, has " +
                    std::to_string(storyRewardViewed.size()));
}

// ---- start-up ----

void MyGameManager::Awake() {
  // The normal rate; PauseGame lowers it to 15 and puts 60 back on resume.
  time().targetFrameRate = 60;
  // Comes before the lines below, so that the label shows the coins as they stand after loading
  // and hideAds overrides a loaded value.
  if (playerDataManager) playerDataManager->LoadData();
  if (coinsAmountScript)
    SetText(coinsAmountScript->coinsInfo, std::to_string(coinsAmountScript->coins));
  hideAds = true;  // whatever the file held
  currentBGMState = BGMState::NormalBGM;
  if (purchaseManager) SetActive(purchaseManager->removeAdsButton, false);
}

void MyGameManager::Start() {
  if (!announcement) SetActive(announcementsPanel, true);
  backPhoneKeyState = BackPhoneKeyState::CanExitGame;
  if (danceMovesManager) {
    const auto& owned = danceMovesManager->danceMovesAquired;
    // An owned move disables its purchase button, shows its learned message and raises
    // numberOfDMLearned, which selects the rule in ManageAquieringCoins. The two lists may be
    // shorter than the flags; the count still rises.
    for (size_t i = 0; i < owned.size(); ++i) {
      if (!owned[i]) continue;
      if (i < danceMovesPurchaseButtons.size() && danceMovesPurchaseButtons[i])
        danceMovesPurchaseButtons[i]->SetEnabled(false);  // stays visible, stops reacting
      if (i < learnedMessages.size()) SetActive(learnedMessages[i], true);
      ++numberOfDMLearned;
    }
  }
  if (storyRewardViewed[0]) SetActive(reWatchButtonContainer, true);
  const int coins = coinsAmountScript ? coinsAmountScript->coins : 0;
  // With one move learned, 14 coins block the purchase of more and 15 do not; ManageAquieringCoins
  // draws the same line with coins > 14.
  cantBuyCoins = coins < 15 && numberOfDMLearned == 1;
  // The scale found here becomes the normal speed that a death, a resume and the easing return to,
  // so it must not be altered before this point.
  defaultTimeScale = time().timeScale;
  rumbles = true;
  timeForBossBattle = BossTimeForViewedStory();
}

// ---- main loop ----

void MyGameManager::Update() {
  // Deaths come first: gameStarted is then already false below, and neither the difficulty nor the
  // tutorial advances a finished run in that frame.
  GameState();
  ManageProgressBars();
  if (gameStarted) {
    const bool battle = danceMovesManager && danceMovesManager->danceBattleStarted;
    // A battle may hold the time scale at 0, and the easing would pull it up again, so both steps
    // wait until the battle is over.
    if (!battle) {
      TimeScaleManagement();
      DrillPowerManagement();
    }
    if (tutorialCompleted) {
      // A finished tutorial implies its three lesson flags. Setting them every frame keeps them in
      // agreement however tutorialCompleted became true.
      tutorialFirstObstacleSpawned = true;
      tutorialObstacle = true;
      tutorialFirstDanceMovePerformed = true;
      // gameTime advances in DifficultManagement, so the score stands still during the tutorial
      // and while activateDanceMove is set.
      if (!(danceMovesManager && danceMovesManager->activateDanceMove)) DifficultManagement();
    } else {
      Tutorial();
    }
  } else {
    // A paused run gets here too, because PauseGame clears gameStarted.
    ManagePhoneBackKey();
  }
  // Outside the branches above because a re-watch plays from the menu, while no run is on.
  if (boss || reWatchStory) {
    BGMManagement();
    BossBattleStoryRewardManagement();
  }
  SetScoreText(timeInfo, gameTime);
}

// deadCodeOnce limits the handler to one pass per death, until ClearDeathLatches resets it. The
// second check sees a break that the handler has just begun, so the timer starts counting in the
// same frame.
void MyGameManager::GameState() {
  if (dead && !deadCodeOnce) DeathHandling();
  if (showBreakTimePanelOnce) BreakTimeTimer();
}

// ---- the run ----

void MyGameManager::GetReadyToStart() {
  SetActiveAll(ObjectsToHide, false);
  SetActiveAll(ObjectsToShow, true);
  if (coinIconTranform) coinIconPosition = coinIconTranform->position();
  DecideDanceMoveIconForPurchaseBar();
  if (!hideAds) SetActive(adsButton, false);
  switch (DanceMoveOfTheRun()) {
    case 1:
      Play(playerAnimator, "Getting Ready Fox");
      break;
    case 2:
      Play(playerAnimator, "Getting Ready Break Sky");
      break;
    case 3:
      Play(playerAnimator, "Getting Ready Secret Dance");
      break;
    default:
      Play(playerAnimator, "Getting Ready");
      break;
  }
  SetActive(danceMoveSelectionPanel, false);
  SetActive(readyForNextLesson, false);  // a lesson offered at a death ends with the run
  // The panel is gone: the back key of the pause or game over must not spend
  // a press on closing it again.
  backPhoneKeyState = BackPhoneKeyState::CanExitGame;
}

// Opens a run that GetReadyToStart or RetryButton has prepared. It does not clear the death flags:
// after a death, RetryButton or a return to the menu must come first, or deadCodeOnce would keep
// the next death from being handled.
void MyGameManager::StartGame() {
  gameStarted = true;
  Play(playerAnimator, DanceMovesManager::FallingStateOf(DanceMoveOfTheRun()));
  SetPlaneState(1);
}

void MyGameManager::RetryButton() {
  ClearDeathLatches();
  SetPlaneState(0);
  // On a retry the break-dance and secret moves use the plain getting-ready state.
  Play(playerAnimator, DanceMoveOfTheRun() == 1 ? "Getting Ready Fox" : "Getting Ready");
  SetActiveAll(ObjectsToShow, true);
  timeForBossBattle = BossTimeForViewedStory();
  DecideDanceMoveIconForPurchaseBar();
  SetActive(gameOver, false);
  SetActive(readyForNextLesson, false);
}

// Leaves from the game-over panel; ReturnTuMainMenuAfterIntersitialAd is the counterpart for the
// break-time panel.
void MyGameManager::ReturnToMainMenu() {
  SetActiveAll(ObjectsToHide, true);
  SetActiveAll(ObjectsToShow, false);
  if (!hideAds) SetActive(adsButton, true);
  SetPlaneState(0);
  SetActive(gameOver, false);
  ClearDeathLatches();
}

void MyGameManager::ReturnTuMainMenuAfterIntersitialAd() {
  SetActiveAll(ObjectsToHide, true);
  SetActiveAll(ObjectsToShow, false);
  if (!hideAds) SetActive(adsButton, true);
  SetPlaneState(0);
  waitReadTimer = 0;
  SetActive(breakTime, false);
  ClearDeathLatches();
  if (spawner) SetActive(spawner->newObstacleWarning, false);
  if (openStoreAtMenu_) {
    openStoreAtMenu_ = false;
    if (storesUIManagement) storesUIManagement->OpenMainStore();
  }
}

// ---- difficulty, speed and time scale ----

void MyGameManager::ChangeTimeScale(float value) {
  // In a run outside a battle the effect is passing: TimeScaleManagement moves the scale back
  // towards the default by 0.2 in each frame.
  time().timeScale = value;
}

void MyGameManager::DifficultManagement() {
  // gameTime is both the score and the clock for the marks below.
  gameTime += time().deltaTime;
  // A step per frame, not per second; the background speed stops with the fall's.
  if (currentSpeedDifficulty < maxDifficultySpeed) {
    // At 60 frames a second this adds about 0.6 per second. Both speeds take the same step, so
    // after a death, from 5 and 3, the fall stays 2 ahead of the background.
    currentSpeedDifficulty += 0.01f;
    currentParallaxSpeed += 0.01f;
  }
  // Later marks override earlier ones, every frame.
  if (spawner && gameTime > 5) spawner->maxTimeToSpawn = 1.5f;
  // At 90 seconds the spawn limit is set to 1.5, then to 1.2, then to 1 within one call, so the
  // last mark passed wins. The order of the three checks must stay ascending.
  if (gameTime > 20) {
    if (danceMovesManager) danceMovesManager->timeToPerformDanceMove = 1;
    if (spawner) spawner->maxTimeToSpawn = 1.2f;
  }
  if (spawner && gameTime > 80) spawner->maxTimeToSpawn = 1;

  // The boss phase waits for an announced obstacle to come in, then for a
  // clear screen before the banner; no new objects come meanwhile.
  const bool obstaclePending = spawner && spawner->newObstacle;
  // triggerBossOnce is set only together with the banner, so until the spawner reports
  // startBossBattlePossible this block runs again in each frame.
  if (gameTime > timeForBossBattle && !triggerBossOnce && !obstaclePending) {
    if (BossHP) BossHP->gameObject().SetActive(true);
    boss = true;
    // Marks the fight as on; BGMManagement then fades to the boss track.
    if (danceMovesManager) danceMovesManager->bossDanceBattleFinished = false;
    currentBGMState = BGMState::FadingOut;
    if (spawner && spawner->startBossBattlePossible) {
      SetActive(bossBanner, true);
      triggerBossOnce = true;
      for (const Ref<GameObject>& o : ObjectsToShow) SetActive(o, false);
    }
  }
}

void MyGameManager::TimeScaleManagement() {
  // Back to the default by 0.2 a frame from either side, landing on it exactly.
  float& scale = time().timeScale;
  // With a default of 1, a scale of 1.3 goes to 1.1 and then 1, and a scale of 0.5 goes to 0.7,
  // 0.9 and then 1. The max and min cut off the last step, which would otherwise overshoot and
  // swing around the default.
  if (scale > defaultTimeScale) scale = std::max(scale - kTimeScaleStep, defaultTimeScale);
  if (scale < defaultTimeScale) scale = std::min(scale + kTimeScaleStep, defaultTimeScale);
}

// Relies on running right after TimeScaleManagement: the exact comparison of floats can succeed
// only because that step lands on the default itself and not near it.
void MyGameManager::DrillPowerManagement() {
  // The dive ends in the frame the time scale is back at the default.
  if (!inputManager || !inputManager->drillActive || time().timeScale != defaultTimeScale) return;
  Play(playerAnimator, DanceMovesManager::FallingStateOf(DanceMoveOfTheRun()));
  inputManager->drillActive = false;
}

// ---- helpers ----

int MyGameManager::DanceMoveOfTheRun() const {
  // The move in slot 1 alone decides the run's animations and the label of the next lesson.
  return danceMovesPanel ? danceMovesPanel->danceMoveIDSlot1 : DanceMovesPanel::kNoMove;
}

// Gives 15 seconds until the first episode has been viewed and 35 from then on.
float MyGameManager::BossTimeForViewedStory() const {
  return storyRewardViewed[0] ? kLaterBossTime : kFirstBossTime;
}

void MyGameManager::SetActiveAll(const std::vector<Ref<GameObject>>& list, bool on) {
  for (const auto& o : list) SetActive(o, on);
}

void MyGameManager::SetPlaneState(int state) {
  if (planeAnimator) planeAnimator->SetInteger("State", state);
}

// Arms the death handling again. The first two flags must fall together: with only dead left set,
// DeathHandling would run again in the next frame; with only deadCodeOnce left set, the next death
// would go unhandled.
void MyGameManager::ClearDeathLatches() {
  deadCodeOnce = false;
  dead = false;
  // An obstacle still marked as pending would hold back the boss phase of the next run.
  if (spawner) spawner->newObstacle = false;
  showBreakTimePanelOnce = false;
}

// ---- menus, pause and the back key ----

void MyGameManager::ClickSound() {
  if (sfx1 && sfxClips.size() > 1) {
    sfx1->clip = sfxClips[1];
    sfx1->Play();
  }
}

void MyGameManager::PauseGame() {
  if (!paused) {
    // A normal battle holds the world at a time scale of 0; the resume must
    // keep it there, or the enemies would fall on through the battle.
    pausedInBattle =
        danceMovesManager && danceMovesManager->danceBattleStarted && time().timeScale == 0;
    if (gameStarted) {
      pausedDuringGame = true;
      gameStarted = false;
    }
    time().timeScale = 0;
    paused = true;
    time().targetFrameRate = 15;
    SetActive(pausePanel, true);
    // A paused game may be left for good: the run's coins are kept now.
    if (playerDataManager) playerDataManager->SaveData();
  } else {
    time().targetFrameRate = 60;
    if (pausedDuringGame) {
      pausedDuringGame = false;
      gameStarted = true;
    }
    time().timeScale = pausedInBattle ? 0.f : defaultTimeScale;
    pausedInBattle = false;
    SetActive(pausePanel, false);
    paused = false;
  }
}

void MyGameManager::OnApplicationFocus(bool hasFocus) {
  // Leaving in free fall pauses the run, so the player comes back to the
  // pause panel; a battle or a story simply waits with the runtime's clock.
  if (hasFocus || paused || !gameStarted) return;
  const bool battle = danceMovesManager && danceMovesManager->danceBattleStarted;
  if (battle || triggerStoryRewardPanel) return;
  // PauseGame is a toggle: without the check on paused above, losing the focus would resume a
  // paused run.
  PauseGame();
}

void MyGameManager::ExitGame() {
  // A paused run holds coins and perhaps a finished tutorial not yet on disk.
  if (playerDataManager) playerDataManager->SaveData();
  runtime().platform().Quit();
}

void MyGameManager::RegretedExitGame() {
  SetActive(exitPanel, false);
  backPhoneKeyState = BackPhoneKeyState::CanExitGame;
}

void MyGameManager::ShowCredits() {
  ClickSound();
  Play(creditsAnimator, "CreditsOpen");
}

void MyGameManager::HideCredits() {
  ClickSound();
  Play(creditsAnimator, "CreditsClose");
}

void MyGameManager::RumbleToggles() {
  rumbles = !rumbles;
  // Sprite 0 is the look for on and 1 the look for off. With too few sprites the image stays, and
  // the text still changes.
  const size_t look = rumbles ? 0 : 1;
  if (rumblesButton && look < rumbleSprites.size())
    if (Image* image = rumblesButton->gameObject().GetComponent<Image>())
      image->sprite = rumbleSprites[look];
  SetText(rumbleInfo, rumbles ? "On" : "Off");
}

void MyGameManager::DanceMoveSelection() {
  // A move can be picked only once it is owned; a button without a flag is not.
  for (size_t i = 0; i < danceMovesInSelectionPanel.size(); ++i) {
    if (!danceMovesInSelectionPanel[i]) continue;
    const std::vector<bool>* owned =
        danceMovesManager ? &danceMovesManager->danceMovesAquired : nullptr;
    // Worked out at each opening, so a move learned since the last one can be picked. Without a
    // dance manager no button reacts.
    danceMovesInSelectionPanel[i]->interactable = owned && i < owned->size() && (*owned)[i];
  }
  ClickSound();
  SetActive(danceMoveSelectionPanel, true);
  backPhoneKeyState = BackPhoneKeyState::CloseDanceMoveSelectionPanel;
}

void MyGameManager::CloseDanceMoveSelection() {
  ClickSound();
  SetActive(danceMoveSelectionPanel, false);
  backPhoneKeyState = BackPhoneKeyState::CanExitGame;
}

// Called each frame until tutorialCompleted is set. It writes the current lesson's spawn settings
// into the spawner every time, so changes made to them elsewhere do not last during a lesson.
// Phase 0 does not advance itself here; phases 1 and 2 do move on.
void MyGameManager::Tutorial() {
  tutotialTimer += time().deltaTime;
  if (!spawner) return;
  MainSpawner& s = *spawner;
  switch (tutorialPhase) {
    case 0:  // the dance lesson: enemies straight below the heroine
      s.enemySpawnChance = 0.99f;
      s.obstacleSpawnChance = 0;
      s.minTimeToSpawn = 1;
      s.maxTimeToSpawn = 2;
      // Read again each frame, so the spawn point follows her sideways; without the transform it
      // is the middle.
      s.enemySpawnPosition = {zephTransform ? zephTransform->position().x : 0.f,
                              MainSpawner::kSpawnY, 0};
      break;
    case 1:  // the drill lesson: one announced obstacle in the middle
      s.enemySpawnChance = 0;
      s.obstacleSpawnChance = 0.99f;
      s.minTimeToSpawn = 1;
      s.maxTimeToSpawn = 3;
      s.randomObstacle = 0;
      s.obstacleSpawnPosition = {0, MainSpawner::kSpawnY, 0};
      SetActive(s.newObstacleWarning, true);
      // The warning shows from the start of the lesson, but the hand and the swipe wait until
      // tutorialObstacle is set.
      if (!tutorialObstacle) break;
      // Sends the hand its state once per lesson and not in every frame.
      if (!fadeInOnce) {
        fadeInOnce = true;
        if (tutorialHandAnimator) tutorialHandAnimator->SetInteger("State", 1);
      }
      // A downward swipe passes the lesson. Case 2 then runs in the next call and completes the
      // tutorial, and the score starts in the frame after that.
      if (inputManager && inputManager->currentGestureV == "down") {
        tutorialFirstObstacleSpawned = true;
        tutorialPhase = 2;
        if (tutorialHandAnimator) tutorialHandAnimator->SetInteger("State", 2);
        tutotialTimer = 0;
        fadeInOnce = false;
      }
      break;
    case 2:  // done: the normal mix from now on
      s.enemySpawnChance = 0.25f;
      s.obstacleSpawnChance = 0.85f;
      s.minTimeToSpawn = 1.5f;
      s.maxTimeToSpawn = 2;
      // Update stops calling this method from the next frame on, so the values above stay; of
      // these four, DifficultManagement later changes maxTimeToSpawn.
      tutorialCompleted = true;
      break;
    default:
      break;
  }
}

// ---- coin income and the next dance move ----

void MyGameManager::ManageProgressBars() {
  // Only the values are set here. DecideDanceMoveIconForPurchaseBar sets the upper ends of both
  // bars, and DeathHandling and EndStoryChain set the boss bar's again when its time moves.
  if (purchaseProgress && coinsAmountScript)
    purchaseProgress->value = static_cast<float>(coinsAmountScript->coins);
  if (bossProgress) bossProgress->value = gameTime;
}

// Aims the purchase bar at the first move not owned, with its icon and its price as the upper end.
void MyGameManager::DecideDanceMoveIconForPurchaseBar() {
  const std::vector<bool>* owned =
      danceMovesManager ? &danceMovesManager->danceMovesAquired : nullptr;
  // With the fourth move owned the bar shows that nothing is left to learn; an earlier move still
  // missing can replace this in the loop below.
  if (owned && owned->size() > 3 && (*owned)[3] && nextDanceMoveIconToPurchase)
    nextDanceMoveIconToPurchase->sprite = newDanceMoveNotVailable;
  // The first move not owned is the goal until the next death.
  for (size_t i = 0; owned && i < owned->size(); ++i) {
    // iconFound also skips the rest of the list: with moves 0 and 1 owned, entry 2 becomes the
    // goal and entry 3 is passed over.
    if (iconFound || (*owned)[i]) continue;
    iconFound = true;
    if (nextDanceMoveIconToPurchase && i < DanceMovesIconsForProgressBar.size())
      nextDanceMoveIconToPurchase->sprite = DanceMovesIconsForProgressBar[i];
    if (purchaseProgress && i < classesScripts.size() && classesScripts[i])
      purchaseProgress->maxValue = static_cast<float>(classesScripts[i]->priceInCoinsInput);
  }
  if (bossProgress) bossProgress->maxValue = timeForBossBattle;
}

void MyGameManager::LearnNewMoveNow() {
  SetActive(readyForNextLesson, false);
  // The store opens over the menu only, as its menu button opens it: the run
  // that ended goes back to the menu first. During a break the menu comes
  // back after the interstitial, and the store with it.
  if (breakTime && breakTime->activeSelf()) {
    openStoreAtMenu_ = true;
    return;
  }
  if (gameOver && gameOver->activeSelf()) ReturnToMainMenu();
  if (gameStarted) return;
  if (storesUIManagement) storesUIManagement->OpenMainStore();
}

void MyGameManager::LearnNewMoveLater() {
  SetActive(readyForNextLesson, false);
}

void MyGameManager::ManageAquieringCoins() {
  // The bar follows the coins once a frame; a pack taken this very frame counts.
  ManageProgressBars();
  const int coins = coinsAmountScript ? coinsAmountScript->coins : 0;
  // What keeps the pack closed, for the note under it.
  CoinPackLock lock = CoinPackLock::Open;
  switch (numberOfDMLearned) {
    case 1:
      if (numberOfCoinsPurchasedWithThisDM <= 1 && coins > 14) {
        cantBuyCoins = false;
      } else {
        cantBuyCoins = true;
        lock = numberOfCoinsPurchasedWithThisDM > 1 ? CoinPackLock::AfterNextMove
                                                    : CoinPackLock::NeedCoins;
        SetText(cantBuyCoinsTextInMessage, "Play a little bit more before buying coins ^_^");
      }
      break;
    case 2:
      if (numberOfCoinsPurchasedWithThisDM > 1) {
        cantBuyCoins = true;
        lock = CoinPackLock::AfterNextMove;
        SetText(cantBuyCoinsTextInMessage, "Enough buying coins until you learn a new Dance Move");
      } else {
        cantBuyCoins = false;
      }
      break;
    case 3:
      cantBuyCoins = false;
      SetText(cantBuyCoinsTextInMessage,
              "This is a beta and the End of the story is not available :P");
      break;
    case 4:
      cantBuyCoins = true;
      lock = CoinPackLock::AllLearned;
      break;
    default:
      break;
  }
  // A full bar means the next move is affordable: no coins are sold then.
  const bool barNotFull = purchaseProgress && purchaseProgress->value < purchaseProgress->maxValue;
  const bool open = barNotFull && !cantBuyCoins;
  if (!barNotFull && lock == CoinPackLock::Open) lock = CoinPackLock::NextMoveAffordable;
  if (purchaseCoinsButton) purchaseCoinsButton->SetEnabled(open);
  SetActive(cantBuyCoinsRightNowMessage, !open);
  const auto note = static_cast<size_t>(open ? CoinPackLock::Open : lock);
  if (coinPackNote && note < coinPackNotes.size() && coinPackNote->text != coinPackNotes[note])
    coinPackNote->text = coinPackNotes[note];
}

GROOVE_COMPONENT(MyGameManager)

}  // namespace groove
