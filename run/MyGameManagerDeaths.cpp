// The game manager at a death: the run ends, the panels and the lesson on
// offer show, the sky is cleared; every third death a break and its interstitial.
#include "run/MyGameManager.h"

#include "boss/BossBrain.h"
#include "dance/DanceMovesManager.h"
#include "dance/DanceMovesPanel.h"
#include "economy/MediationAdsManager.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "freefall/InputManager.h"
#include "freefall/MainSpawner.h"
#include "freefall/PlayerScript.h"
#include "run/MyGameManagerParts.h"
#include "run/PlayerDataManager.h"

namespace groove {

using namespace manager_parts;

namespace {

// A death puts the speeds back to the start of a run.
constexpr float kSpeedAfterDeath = 5;
constexpr float kParallaxAfterDeath = 3;

constexpr float kBreakTimeReadSeconds = 1.5f;
constexpr float kGestureSecondsAfterDeath = 1.5f;

}  // namespace

void MyGameManager::DeathHandling() {
  deadCodeOnce = true;
  // A death never leaves a paused run behind to be resumed later.
  pausedDuringGame = false;
  time().timeScale = defaultTimeScale;
  gameStarted = false;
  Play(playerAnimator, DanceMoveOfTheRun() == 1 ? "Idle Fox" : "Idle");
  iconFound = false;

  OfferNextLesson();
  currentSpeedDifficulty = kSpeedAfterDeath;
  currentParallaxSpeed = kParallaxAfterDeath;
  if (spawner) {
    SetActive(spawner->newObstacleWarning, false);
    SetActive(spawner->newObstacleWarningLeft, false);
    SetActive(spawner->newObstacleWarningRight, false);
  }

  EndBossFight();
  // Every third death is a break, followed by an interstitial.
  if (deathsCounter == 2) {
    showBreakTimePanelOnce = true;
    SetActive(breakTime, true);
    deathsCounter = 0;
  } else {
    ++deathsCounter;
    SetActive(gameOver, true);
  }

  // A tie is not a record.
  const bool iconShown =
      gameOverIconAnimator && gameOverIconAnimator->gameObject().activeInHierarchy();
  if (gameTime > bestScore) {
    if (iconShown) gameOverIconAnimator->Play("New Record");
    bestScore = gameTime;
  } else if (iconShown) {
    gameOverIconAnimator->Play("Lose");
  }
  if (playerDataManager) playerDataManager->SaveData();
  SetScoreText(iterationScore, gameTime);
  if (danceMovesManager) danceMovesManager->timeToPerformDanceMove = kGestureSecondsAfterDeath;

  StepTutorialBack();
  gameTime = 0;
  ClearTheSky();
}

// New lesson: the coins reach the next move's price and a move is left to buy.
void MyGameManager::OfferNextLesson() {
  // The bar follows the coins after this, in the frame's own update: brought
  // up to date first, it counts a coin that landed in the death's frame.
  ManageProgressBars();
  if (purchaseProgress && purchaseProgress->value >= purchaseProgress->maxValue &&
      danceMovesManager && !danceMovesManager->danceMovesAquired.empty() &&
      !danceMovesManager->danceMovesAquired.back()) {
    SetActive(readyForNextLesson, true);
    if (unlockedDanceMove && nextDanceMoveIconToPurchase)
      unlockedDanceMove->sprite = nextDanceMoveIconToPurchase->sprite;
    const int label = DanceMoveOfTheRun() + 1;
    if (label >= 0 && static_cast<size_t>(label) < storeDMLabels.size())
      SetText(unlockedDMInfo, storeDMLabels[static_cast<size_t>(label)]);
    else
      log().Write("MyGameManager: storeDMLabels has no entry " + std::to_string(label));
  }
}

// The boss and its fight are over with the run.
void MyGameManager::EndBossFight() {
  boss = false;
  if (BossHP && BossHP->gameObject().activeInHierarchy()) BossHP->gameObject().SetActive(false);
  timeForBossBattle = BossTimeForViewedStory();
  if (bossProgress) bossProgress->maxValue = timeForBossBattle;
  triggerBossOnce = false;
  if (bossBrain) {
    bossBrain->attacking = false;
    bossBrain->startDanceModeOnce = false;
  }
  if (danceMovesManager && !danceMovesManager->bossDanceBattleFinished)
    danceMovesManager->bossDanceBattleFinished = true;
  if (upperBoss && upperBoss->activeInHierarchy()) {
    SetActive(upperBoss, false);
    SetActive(middleBoss, false);
    SetActive(lowerBoss, false);
  }
  if (playerScript) playerScript->protectedByBreakDanceShield = false;
}

// The tutorial steps back one lesson and clears that lesson's progress.
void MyGameManager::StepTutorialBack() {
  if (tutorialCompleted) return;
  if (tutorialPhase > 0) --tutorialPhase;
  if (tutorialPhase == 1) {
    tutorialFirstObstacleSpawned = false;
    tutorialObstacle = false;
  } else if (tutorialPhase == 0) {
    tutorialFirstDanceMovePerformed = false;
  }
  if (tutorialHandAnimator) tutorialHandAnimator->SetInteger("State", 2);
  tutotialTimer = 0;
  fadeInOnce = false;
}

// What the run left in the sky goes; reward coins on their way to the
// counter ("Coin") are left to arrive.
void MyGameManager::ClearTheSky() {
  std::vector<GameObject*> doomed;
  for (const char* tag : {"Enemy", "Obstacle", "HardObstacle", "Coin2"})
    for (GameObject* o : scene().FindGameObjectsWithTag(tag)) doomed.push_back(o);
  for (GameObject* o : doomed) scene().Destroy(o);

  if (spawner) {
    spawner->enemiesInARow = 0;
    spawner->obsatclesInARow = 0;
    spawner->coinsInARow = 0;
  }
  if (danceMovesPanel) {
    danceMovesPanel->isSlot1Used = false;
    danceMovesPanel->isSlot2Used = false;
  }
  if (danceMovesManager) {
    danceMovesManager->activateDanceMove = false;
    danceMovesManager->danceBattleStarted = false;
    SetActive(danceMovesManager->message, false);
  }
  if (inputManager && inputManager->nubi) {
    GameObject& heroine = *inputManager->nubi;
    heroine.SetPosition({0, heroine.position().y, 0});
  }
}

void MyGameManager::BreakTimeTimer() {
  waitReadTimer += time().deltaTime;
  if (waitReadTimer <= kBreakTimeReadSeconds) return;
  const bool loaded = adManager && adManager->IsIntersitialLoaded();
  log().Write(std::string("Intersitial Loaded: ") + (loaded ? "True" : "False"));
  if (loaded) {
    // The panel stays up; the ad's closed event brings the menu back.
    adManager->ShowIntersitialAd();
    intersitialShowed = false;
  } else {
    ReturnTuMainMenuAfterIntersitialAd();
    // Every second panel that finds no ad still asks for one.
    if (!intersitialShowed) {
      if (adManager) adManager->ShowIntersitialAd();
      intersitialShowed = true;
    } else {
      intersitialShowed = false;
    }
  }
  showBreakTimePanelOnce = false;
  waitReadTimer = 0;
}

}  // namespace groove
