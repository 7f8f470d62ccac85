// The dance move catalogue and the dance battle: which gesture sequence the
// coming battle asks for, the per-frame battle step that compares finished
// swipes with the expected word and strikes poses, the won end with its
// shield and reward coins, and the boss battle's lightning. Also the music
// step that takes over once a boss battle is over.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Vec3.h"
#include "engine/render/Sprite.h"

namespace groove {

class Animator;
class BossBrain;
class DanceMovesPanel;
class Image;
class InputManager;
class MainSpawner;
class MyGameManager;
class PlayerScript;
class SpriteRenderer;

class DanceMovesManager : public Component {
 public:
  enum class ZephAnimationStates : std::int32_t {
    BattleNotStarted = 0,
    WaitingForGesture = 1,
    Posing = 2,
    FinalPose = 3,
    BossBattle = 4,
  };

  // Move ids, as the slots panel holds them.
  static constexpr int kBasicMove = 0;
  static constexpr int kFoxMove = 1;
  static constexpr int kBreakDanceMove = 2;
  static constexpr int kSecretMove = 3;
  // The heroine's falling state for a move id (the basic one for any other id).
  static const char* FallingStateOf(int moveId);
  // Boss lists follow the four normal ones in the list of lists.
  static constexpr int kBossListOffset = 4;
  static constexpr int kGestureLists = 8;

  static void Describe(Schema<DanceMovesManager>& s);

  bool activateDanceMove = false;
  bool win = false;
  bool winAnimationFinished = false;
  bool activateBreakDanceShield = false;
  bool usingSecretDanceMove = false;
  bool chooseRandomeOnce = false;
  bool chooseEstablishedOnce = false;
  bool danceBattleStarted = false;
  bool bossDanceBattleFinished = false;
  bool setIncrementOnce = false;
  bool incrementOnce = false;
  bool gestureMade = false;
  bool selectRandomPoseSpriteOnce = false;
  Ref<Animator> playerAnimator;
  Ref<Animator> gestureHandAnimator;
  Ref<Animator> redSparkAnimator;
  Ref<DanceMovesPanel> danceMovesPanel;
  int minCoinsRange = 0;
  int maxCoinsRange = 0;
  int randomPose = 0;
  float initialCoinSpeed = 0;
  float opacityIncrement = 0;
  float currentOpacity = 0;
  Ref<GameObject> coinPrefab;
  Ref<GameObject> DanceMovesGesturesPanel;
  Ref<GameObject> youWonPanel;
  std::vector<Ref<GameObject>> UItoHide;
  Ref<GameObject> breakDanceShield;
  Ref<GameObject> vfxPrefab;
  std::vector<Ref<GameObject>> decorationStars;
  Ref<GameObject> redSpark;
  std::vector<Ref<GameObject>> lightningObjects;
  Vec3 coinStartPosition;
  Ref<MyGameManager> gameManager;
  Ref<InputManager> inputManager;
  Ref<PlayerScript> playerScript;
  Ref<MainSpawner> spawner;
  Ref<BossBrain> bossBrain;
  Ref<Image> getureWords;
  std::vector<Sprite> words;  // 0 "right", 1 "left", 2 "up", 3 "down"
  std::vector<Sprite> Poses;  // the 12 pose pictures the pose effect shows
  std::vector<Sprite> middleBossSprites;
  std::vector<Ref<SpriteRenderer>> lightning;
  Ref<SpriteRenderer> middleBoss;
  ZephAnimationStates currentAnimationState = ZephAnimationStates::BattleNotStarted;
  // Owned moves by id; the basic move is owned from the first start.
  std::vector<bool> danceMovesAquired{true, false, false, false};
  int currentDanceMove = 0;
  int numberOfGesturesForDanceMove = 0;  // index of the last gesture of the sequence
  int currentDanceMoveGesture = 0;
  std::string currentPerformingGesture;
  std::vector<std::vector<std::string>> danceMovesGesturesList;
  std::vector<std::string> gesturesToPerformDM0;
  std::vector<std::string> bossGesturesToPerformDM0;
  std::vector<std::string> gesturesToPerformDM1;
  std::vector<std::string> bossGesturesToPerformDM1;
  std::vector<std::string> gesturesToPerformDM2;
  std::vector<std::string> bossGesturesToPerformDM2;
  std::vector<std::string> gesturesToPerformDM3;
  std::vector<std::string> bossGesturesToPerformDM3;
  float timeToPerformDanceMove = 1.5f;  // seconds of real time per gesture
  float timerForGesture = 0;
  bool nextGesture = false;
  Ref<GameObject> enemyToDestroy;
  Ref<GameObject> message;

  void Awake() override;
  void Update() override;
  void Validate() override;

  void SelectDanceMove();
  void DanceMode();
  void YouWinAniamtionFinished();
  void YouWinDanceBattleBoss();
  void Rewards();
  void ManageBGM();
  // A battle's gesture phase begins with no word shown until its first
  // gesture is chosen.
  void ClearGestureHint();

 private:
  void AnimateGestureManagement();
  void DecideDanceMovePose(int currentDanceMoveToPose, int currentGestureIndex);
  void ManageAnimations();
  void ManageAnimationsBossDanceBattle();

  void NormalBattleStep();
  void BossBattleStep();
  void GestureStep(bool bossBattle);
  void AcceptGesture(bool bossBattle);
  void RebuildGesturesList();
  const std::vector<std::string>* GestureList(int index) const;
  void ClearGestureWords();
  void HideBattleUI();
  void ResetLightning();
  void PlayFallingStateOfTheRun();
  int MoveOfTheRun() const;
};

}  // namespace groove
