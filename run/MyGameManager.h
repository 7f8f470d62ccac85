// The one component that owns a run: it takes the player from the main menu
// into a run, counts the score, notices the heroine's death, ends the run
// with the game-over or break-time panel, resets the world for the next run
// and keeps the flags that nearly every other component reads.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Vec3.h"
#include "engine/render/Sprite.h"
#include "run/StoryReward.h"

namespace groove {

// These types appear here just as arguments of Ref, so their names are enough and the header does
// not pull in their definitions. A source file that calls through one of the refs has to include
// that type's own header. Sprite, AudioClip and StoryReward are held by value in vectors, which is
// why their headers are included above.
class Animator;
class AudioSource;
class BossBrain;
class Button;
class ClassPurchaseManager;
class CollectCoin;
class DanceMovesManager;
class DanceMovesPanel;
class Image;
class InputManager;
class MainSpawner;
class MediationAdsManager;
class PlayerDataManager;
class PlayerScript;
class PurchaseManager;
class RectTransform;
class Slider;
class SpriteRenderer;
class StoresUIManagement;
class Text;

class MyGameManager final : public Component {
 public:
  // The enumerators have explicit numbers and a fixed 32-bit type, so reordering the lines does
  // not change a value. A new manager starts in NormalBGM, set at currentBGMState below.
  enum class BGMState : std::int32_t {
    NormalBGM = 0,
    StoryRewardBGM = 1,
    BossBGM = 2,
    BossBattleEnded = 3,
    FadingOut = 4,
    FadingIn = 5,
  };
  // A new manager starts in GettingInfo, the zero value.
  enum class StoryRewardPhase : std::int32_t { GettingInfo = 0, PlayingAnimations = 1, Ended = 2 };
  // One value at a time tells what the back key applies to, so two open screens cannot both be
  // recorded here. The starting value is CanExitGame.
  enum class BackPhoneKeyState : std::int32_t {
    CanExitGame = 0,
    CloseDanceMoveSelectionPanel = 1,
    CloseStores = 2,
    CloseRemember = 3,
    NotApplicable = 4,
  };

  // Static, so it works on the schema it is handed and has no instance whose current field values
  // it could read.
  static void Describe(Schema<MyGameManager>& s);

  // The public flags are plain fields without setters. Another component can change one and this
  // class gets no notification, so code that depends on a change has to read the flag again.
  bool gameStarted = false;
  bool rumbles = false;
  bool dead = false;
  bool tutorialCompleted = false;
  bool tutorialObstacle = false;
  bool tutorialFirstDanceMovePerformed = false;
  bool tutorialFirstObstacleSpawned = false;

 private:
  bool fadeInOnce = false;

 public:
  bool showBreakTimePanelOnce = false;
  bool deadCodeOnce = false;

 private:
  // Private, so other components can read it through IsPaused() but cannot set it.
  bool paused = false;
  bool pausedDuringGame = false;
  bool pausedInBattle = false;  // the pause stopped a battle that runs at a time scale of 0

 public:
  // Unlike the flags around it, this one starts true, so a fresh manager hides ads until something
  // clears it.
  bool hideAds = true;
  bool boss = false;
  bool reWatchStory = false;
  bool triggerBossOnce = false;
  bool triggerStoryRewardPanel = false;
  bool iconFound = false;
  bool nextStoryAnimation = false;
  // The count constructor gives four false entries, so the valid indices are 0 to 3. Braces around
  // the same arguments would select the initializer-list constructor and fail to compile, because
  // 4 does not fit a bool. Elements are packed bits, so indexing yields a proxy object and not a
  // bool&.
  std::vector<bool> storyRewardViewed = std::vector<bool>(4, false);
  bool selectRandomTipOnce = false;
  bool cantBuyCoins = false;

 private:
  bool intersitialShowed = false;  // alternates over break-time panels that found no ad
  bool openStoreAtMenu_ = false;   // LEARN during a break: the store opens with the menu

 public:
  bool announcement = false;
  std::vector<std::string> storeDMLabels;
  std::vector<Sprite> rumbleSprites;
  std::vector<Sprite> DanceMovesIconsForProgressBar;
  Sprite newDanceMoveNotVailable;
  Ref<SpriteRenderer> storyRewardsSpriteRenderer;
  Ref<Slider> purchaseProgress;
  Ref<Slider> bossProgress;
  Ref<Slider> BossHP;
  Ref<Image> nextDanceMoveIconToPurchase;
  Ref<Image> unlockedDanceMove;
  Ref<Button> rumblesButton;
  std::vector<Ref<Button>> danceMovesInSelectionPanel;
  std::vector<Ref<Button>> danceMovesPurchaseButtons;
  std::vector<Ref<Button>> reWatchAnimationButtons;
  Ref<Button> purchaseCoinsButton;
  std::vector<Ref<GameObject>> ObjectsToHide;
  std::vector<Ref<GameObject>> ObjectsToShow;
  std::vector<Ref<GameObject>> learnedMessages;
  Ref<GameObject> adsButton;
  Ref<GameObject> gameOver;
  Ref<GameObject> breakTime;
  Ref<GameObject> danceMoveSelectionPanel;
  Ref<GameObject> upperBoss;
  Ref<GameObject> middleBoss;
  Ref<GameObject> lowerBoss;
  Ref<GameObject> bossBanner;
  Ref<GameObject> storyRewardPanel;
  Ref<GameObject> pausePanel;
  Ref<GameObject> storyHandIcon;
  Ref<GameObject> readyForNextLesson;
  Ref<GameObject> cantBuyCoinsRightNowMessage;
  Ref<GameObject> exitPanel;
  Ref<GameObject> reWatchPanel;
  Ref<GameObject> reWatchButtonContainer;
  Ref<GameObject> announcementsPanel;
  Ref<GameObject> coinIconTranform;
  Ref<GameObject> zephTransform;
  Ref<GameObject> storyRewardContainer;
  Ref<RectTransform> rewardTextBox;
  Ref<Animator> planeAnimator;
  Ref<Animator> playerAnimator;
  Ref<Animator> tutorialHandAnimator;
  Ref<Animator> creditsAnimator;
  Ref<Animator> storyRewardAnimator;
  Ref<Animator> gameOverIconAnimator;
  Ref<Animator> topRewardBorderAnimator;
  Ref<Animator> bottomRewardBorderAnimator;
  Ref<MainSpawner> spawner;
  Ref<InputManager> inputManager;
  float gameTime = 0;
  float defaultTimeScale = 0;
  float tutotialTimer = 0;
  float currentSpeedDifficulty = 0;
  float currentParallaxSpeed = 0;
  float maxDifficultySpeed = 0;
  float waitReadTimer = 0;
  float timeForBossBattle = 0;
  float bestScore = 0;
  int tutorialPhase = 0;
  int deathsCounter = 0;
  int currentStoryReward = 0;
  int numberOfAnimations = 0;
  int currentPlayedAnimation = 0;
  int currentTextDisplayed = 0;
  int randomTip = 0;
  int numberOfCoinsPurchasedWithThisDM = 0;
  int numberOfDMLearned = 0;
  Vec3 coinIconPosition;
  Ref<Text> timeInfo;
  Ref<Text> rumbleInfo;
  Ref<Text> iterationScore;
  Ref<Text> storyText;
  Ref<Text> unlockedDMInfo;
  Ref<Text> cantBuyCoinsTextInMessage;
  // The note under the coin pack: what it is while open, what opens it while
  // greyed; one text per CoinPackLock, set in the scene.
  enum class CoinPackLock : std::int32_t {
    Open = 0,
    NeedCoins = 1,           // the first move's packs wait for 15 coins
    AfterNextMove = 2,       // enough packs until the next move is learned
    NextMoveAffordable = 3,  // the bar is full: the coins buy the next move
    AllLearned = 4,
  };
  Ref<Text> coinPackNote;
  std::vector<std::string> coinPackNotes;
  Ref<DanceMovesPanel> danceMovesPanel;
  Ref<DanceMovesManager> danceMovesManager;
  Ref<BossBrain> bossBrain;
  Ref<MediationAdsManager> adManager;
  Ref<PlayerDataManager> playerDataManager;
  Ref<CollectCoin> coinsAmountScript;
  Ref<PurchaseManager> purchaseManager;
  Ref<PlayerScript> playerScript;
  Ref<StoresUIManagement> storesUIManagement;
  std::vector<Ref<ClassPurchaseManager>> classesScripts;
  Ref<AudioSource> sfx1;
  Ref<AudioSource> sfx2;
  Ref<AudioSource> BGM;
  // Both clip lists start empty, so an index into them is valid only once they have been filled
  // that far.
  std::vector<AudioClip> sfxClips;
  std::vector<AudioClip> bgmClips;
  BGMState currentBGMState = BGMState::NormalBGM;
  std::vector<StoryReward> storyRewards;
  // Tips share the StoryReward record type with the story rewards, so a change to that type
  // affects both lists.
  std::vector<StoryReward> tips;
  StoryRewardPhase storyRewardPhase = StoryRewardPhase::GettingInfo;
  BackPhoneKeyState backPhoneKeyState = BackPhoneKeyState::CanExitGame;

  // These five functions override virtuals of Component. The override keyword turns a mismatch
  // with the base signature into a compile error, where otherwise the function would silently not
  // be the one called.
  void Awake() override;
  void Start() override;
  void Update() override;
  void Validate() override;
  void OnApplicationFocus(bool hasFocus) override;

  // The pause panel is open: battles and timers wait.
  bool IsPaused() const { return paused; }

  // The run.
  void GetReadyToStart();
  void StartGame();
  void RetryButton();
  void ReturnToMainMenu();
  void ReturnTuMainMenuAfterIntersitialAd();

  // Menus, pause and the back key.
  void ExitGame();
  void RegretedExitGame();
  void DanceMoveSelection();
  void CloseDanceMoveSelection();
  void ShowCredits();
  void HideCredits();
  void RumbleToggles();
  void PauseGame();

  // Difficulty and time scale.
  void ChangeTimeScale(float value);

  // Story re-watch.
  void OpenReWatchPanel();
  void CloseReWatchPanel();

  // Coin income and the next dance move.
  void ManageProgressBars();
  void LearnNewMoveNow();
  void LearnNewMoveLater();
  // The buy-coins gate; the scene runs it whenever the coin store is shown
  // and after a coin pack.
  void ManageAquieringCoins();

 private:
  void GameState();
  void DeathHandling();
  // The parts of a death (MyGameManagerDeaths.cpp).
  void OfferNextLesson();
  void EndBossFight();
  void StepTutorialBack();
  void ClearTheSky();
  void BreakTimeTimer();
  void ManagePhoneBackKey();
  void DifficultManagement();
  void TimeScaleManagement();
  void DrillPowerManagement();
  void BGMManagement();
  void Tutorial();
  void BossBattleStoryRewardManagement();
  void PrepareStoryScreen();
  void EndStoryChain();
  const StoryReward* CurrentStoryRecord() const;
  void DecideDanceMoveIconForPurchaseBar();
  void ClickSound();

  // This function and the next are const: they give their result as a return value and leave the
  // manager's own non-mutable fields as they were.
  int DanceMoveOfTheRun() const;
  float BossTimeForViewedStory() const;
  // Takes the list by const reference, so a member such as ObjectsToHide or ObjectsToShow can be
  // passed without copying its refs.
  void SetActiveAll(const std::vector<Ref<GameObject>>& list, bool on);
  void SetPlaneState(int state);
  void ClearDeathLatches();
};

}  // namespace groove
