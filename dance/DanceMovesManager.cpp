// The battle state machine, the catalogue's sequence selection, the won end
// with its coin payment, and the boss battle's lightning.
#include "dance/DanceMovesManager.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "boss/BossBrain.h"
#include "dance/DanceMovesPanel.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentType.h"
#include "engine/core/LoadContext.h"
#include "engine/core/LoadError.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Schema.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "freefall/CoinBehavior.h"
#include "freefall/InputManager.h"
#include "freefall/MainSpawner.h"
#include "freefall/PlayerScript.h"
#include "run/MusicFade.h"
#include "run/MyGameManager.h"

namespace groove {

namespace {

using States = DanceMovesManager::ZephAnimationStates;

// Written into both dance-mode words once a swipe has been used, so the
// same swipe cannot count twice.
constexpr const char* kNoGesture = "none";

// The secret move draws its words in this order; the hint sprites in
// `words` follow it too.
constexpr std::array<const char*, 4> kWords{"right", "left", "up", "down"};
// Shares its index with kWords, so both arrays must keep the same order: word 2, "up", plays the
// hand state "Up".
constexpr std::array<const char*, 4> kHandStates{"Right", "Left", "Up", "Down"};

// The gesture sound among the game manager's effects.
constexpr size_t kGestureClip = 2;

// Secret battles are this long (index of the last gesture, upper bound
// exclusive), as they have no lists.
constexpr int kSecretLastMin = 3, kSecretLastEnd = 6;
// Drawn as a last index of 5 to 7, so a secret boss battle asks for 6 to 8 gestures, against 4 to
// 6 in a normal one.
constexpr int kSecretBossLastMin = 5, kSecretBossLastEnd = 8;

// Each reward coin leaves a little slower than the one before, so a payment
// strings out on its way to the counter.
constexpr float kFirstCoinSpeed = 4;
// Subtracted before a coin gets its speed, so after a reset to 4 the first coin flies at 3.8 and
// the second at 3.6.
constexpr float kCoinSpeedStep = 0.2f;
constexpr float kCoinScatter = 0.5f;
constexpr size_t kRewardCoinSound = 1;

// The music player's tracks.
constexpr size_t kNormalTrack = 0, kStoryTrack = 2;

// The won boss battle that frees the heroine for good gets the long spark.
constexpr int kLastEscape = 2;

void SetActive(const Ref<GameObject>& o, bool on) {
  if (o) o->SetActive(on);
}

void Play(const Ref<Animator>& a, const std::string& state) {
  if (a) a->Play(state);
}

// Gives the index shared by kWords, kHandStates and the hint sprites, or -1 for a word outside the
// four, which includes the cleared gesture.
int WordIndex(const std::string& word) {
  for (size_t i = 0; i < kWords.size(); ++i)
    if (word == kWords[i]) return static_cast<int>(i);
  return -1;
}

}  // namespace

// Registers the fields and operations under string names. The names are kept exactly as spelled,
// odd spellings included, because data that refers to a member by name depends on them.
void DanceMovesManager::Describe(Schema<DanceMovesManager>& s) {
  using D = DanceMovesManager;
  s.Private("activateDanceMove", &D::activateDanceMove)
      .Private("win", &D::win)
      .Private("winAnimationFinished", &D::winAnimationFinished)
      .Private("activateBreakDanceShield", &D::activateBreakDanceShield)
      .Private("usingSecretDanceMove", &D::usingSecretDanceMove)
      .Private("chooseRandomeOnce", &D::chooseRandomeOnce)
      .Private("chooseEstablishedOnce", &D::chooseEstablishedOnce)
      .Private("danceBattleStarted", &D::danceBattleStarted)
      .Private("bossDanceBattleFinished", &D::bossDanceBattleFinished)
      .Private("setIncrementOnce", &D::setIncrementOnce)
      .Private("incrementOnce", &D::incrementOnce)
      .Private("gestureMade", &D::gestureMade)
      .Private("selectRandomPoseSpriteOnce", &D::selectRandomPoseSpriteOnce)
      .Field("playerAnimator", &D::playerAnimator)
      .Field("gestureHandAnimator", &D::gestureHandAnimator)
      .Field("redSparkAnimator", &D::redSparkAnimator)
      .Field("danceMovesPanel", &D::danceMovesPanel)
      .Private("minCoinsRange", &D::minCoinsRange)
      .Private("maxCoinsRange", &D::maxCoinsRange)
      .Private("randomPose", &D::randomPose)
      .Private("initialCoinSpeed", &D::initialCoinSpeed)
      .Private("opacityIncrement", &D::opacityIncrement)
      .Private("currentOpacity", &D::currentOpacity)
      .Field("coinPrefab", &D::coinPrefab)
      .Field("DanceMovesGesturesPanel", &D::DanceMovesGesturesPanel)
      .Field("youWonPanel", &D::youWonPanel)
      .Field("UItoHide", &D::UItoHide)
      .Field("breakDanceShield", &D::breakDanceShield)
      .Field("vfxPrefab", &D::vfxPrefab)
      .Field("decorationStars", &D::decorationStars)
      .Field("redSpark", &D::redSpark)
      .Field("lightningObjects", &D::lightningObjects)
      .Private("coinStartPosition", &D::coinStartPosition)
      .Field("gameManager", &D::gameManager)
      .Field("inputManager", &D::inputManager)
      .Field("playerScript", &D::playerScript)
      .Field("spawner", &D::spawner)
      .Field("bossBrain", &D::bossBrain)
      .Field("getureWords", &D::getureWords)
      .Field("words", &D::words)
      .Field("Poses", &D::Poses)
      .Field("middleBossSprites", &D::middleBossSprites)
      .Field("lightning", &D::lightning)
      .Field("middleBoss", &D::middleBoss)
      .Private("currentAnimationState", &D::currentAnimationState)
      .Field("danceMovesAquired", &D::danceMovesAquired)
      .Private("currentDanceMove", &D::currentDanceMove)
      .Private("numberOfGesturesForDanceMove", &D::numberOfGesturesForDanceMove)
      .Private("currentDanceMoveGesture", &D::currentDanceMoveGesture)
      .Private("currentPerformingGesture", &D::currentPerformingGesture)
      .Private("danceMovesGesturesList", &D::danceMovesGesturesList)
      .Field("gesturesToPerformDM0", &D::gesturesToPerformDM0)
      .Field("bossGesturesToPerformDM0", &D::bossGesturesToPerformDM0)
      .Field("gesturesToPerformDM1", &D::gesturesToPerformDM1)
      .Field("bossGesturesToPerformDM1", &D::bossGesturesToPerformDM1)
      .Field("gesturesToPerformDM2", &D::gesturesToPerformDM2)
      .Field("bossGesturesToPerformDM2", &D::bossGesturesToPerformDM2)
      .Field("gesturesToPerformDM3", &D::gesturesToPerformDM3)
      .Field("bossGesturesToPerformDM3", &D::bossGesturesToPerformDM3)
      .Field("timeToPerformDanceMove", &D::timeToPerformDanceMove)
      .Private("timerForGesture", &D::timerForGesture)
      .Private("nextGesture", &D::nextGesture)
      .Private("enemyToDestroy", &D::enemyToDestroy)
      .Field("message", &D::message);
  s.Op("SelectDanceMove", &D::SelectDanceMove)
      .Op("YouWinAniamtionFinished", &D::YouWinAniamtionFinished)
      .Op("YouWinDanceBattleBoss", &D::YouWinDanceBattleBoss)
      .Op("Rewards", &D::Rewards);
}

void DanceMovesManager::Validate() {
  // A word the swipes can never give would make a battle unwinnable.
  const std::array<std::pair<const char*, const std::vector<std::string>*>, kGestureLists> lists{{
      {"gesturesToPerformDM0", &gesturesToPerformDM0},
      {"gesturesToPerformDM1", &gesturesToPerformDM1},
      {"gesturesToPerformDM2", &gesturesToPerformDM2},
      {"gesturesToPerformDM3", &gesturesToPerformDM3},
      {"bossGesturesToPerformDM0", &bossGesturesToPerformDM0},
      {"bossGesturesToPerformDM1", &bossGesturesToPerformDM1},
      {"bossGesturesToPerformDM2", &bossGesturesToPerformDM2},
      {"bossGesturesToPerformDM3", &bossGesturesToPerformDM3},
  }};
  // Checks against the same kWords table that the hint lookup uses, so a list that passes holds
  // nothing the hint cannot show. The error gives the list's name and the index of the bad entry.
  for (const auto& [name, list] : lists)
    for (size_t i = 0; i < list->size(); ++i)
      if (WordIndex((*list)[i]) < 0)
        throw LoadError(std::string(name) + "[" + std::to_string(i) + "]: \"" + (*list)[i] +
                        "\" is not a gesture; use \"up\", \"down\", \"left\" or \"right\"");
  if (danceMovesAquired.size() != 4)
    throw LoadError("danceMovesAquired: needs 4 entries, one per dance move, has " +
                    std::to_string(danceMovesAquired.size()));
  // DecideDanceMovePose picks sprites by fixed numbers from 0 to 11, so a partial list is refused.
  // An empty list is allowed and leaves the effect with its template's own sprite.
  if (!Poses.empty() && Poses.size() != 12)
    throw LoadError("Poses: needs 12 pose sprites, has " + std::to_string(Poses.size()));
  if (!words.empty() && words.size() != 4)
    throw LoadError("words: needs 4 word sprites (right, left, up, down), has " +
                    std::to_string(words.size()));
}

// ---- creation and the per-frame step ----

void DanceMovesManager::Awake() {
  // Makes sure entry 0 exists before the next line writes to it.
  if (danceMovesAquired.empty()) danceMovesAquired.push_back(true);
  danceMovesAquired[0] = true;  // the basic move is always owned
  nextGesture = false;
  RebuildGesturesList();
  currentAnimationState = States::BattleNotStarted;
}

void DanceMovesManager::Update() {
  // Runs before the pause test and outside DanceMode, so a music fade goes on while the game is
  // paused or after the battle has been switched off.
  ManageBGM();
  // The pause panel stops the battle too: its gesture timer runs on real
  // time and would otherwise kill the heroine behind the panel.
  const bool paused = gameManager && gameManager->IsPaused();
  if (activateDanceMove && !paused) DanceMode();
}

void DanceMovesManager::RebuildGesturesList() {
  // List by list into the lists of the last battle, so that they and their
  // words keep their memory: a battle starts without the heap.
  const std::vector<std::string>* const lists[] = {
      &gesturesToPerformDM0,     &gesturesToPerformDM1,     &gesturesToPerformDM2,
      &gesturesToPerformDM3,     &bossGesturesToPerformDM0, &bossGesturesToPerformDM1,
      &bossGesturesToPerformDM2, &bossGesturesToPerformDM3};
  // Normal lists take indices 0 to 3 and boss lists 4 to 7, in the order of the array above.
  // SelectDanceMove computes its index from this layout, so changing the order changes which
  // battle a move gets.
  danceMovesGesturesList.resize(std::size(lists));
  for (size_t i = 0; i < std::size(lists); ++i) danceMovesGesturesList[i] = *lists[i];
}

// Returns null for an index outside the rebuilt lists, so callers must test the result. The
// pointer leads into danceMovesGesturesList, whose contents the next RebuildGesturesList
// overwrites.
const std::vector<std::string>* DanceMovesManager::GestureList(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= danceMovesGesturesList.size()) return nullptr;
  return &danceMovesGesturesList[static_cast<size_t>(index)];
}

// Reads the move from the panel's first slot at each call. Without a panel the answer is kNoMove,
// for which FallingStateOf and the list lookup have their own fallbacks.
int DanceMovesManager::MoveOfTheRun() const {
  return danceMovesPanel ? danceMovesPanel->danceMoveIDSlot1 : DanceMovesPanel::kNoMove;
}

// ---- the catalogue ----

void DanceMovesManager::SelectDanceMove() {
  // The list of lists mirrors the scene lists, which the runner may have
  // changed since the scene woke.
  RebuildGesturesList();
  // The list is fixed here, but DanceMode reads the same spawner flag again each frame to choose
  // the kind of battle. The flag has to keep its value from selection to the end, or a boss list
  // would be played under the normal rules.
  const bool boss = spawner && spawner->startBossBattlePossible;
  const int index = MoveOfTheRun() + (boss ? kBossListOffset : 0);
  currentDanceMove = index;
  if (index == kSecretMove) {
    // A secret move has no list to measure, so its length is drawn now and its words are drawn one
    // at a time in GestureStep.
    numberOfGesturesForDanceMove = random().Range(kSecretLastMin, kSecretLastEnd);
    usingSecretDanceMove = true;
  } else if (index == kSecretMove + kBossListOffset) {
    numberOfGesturesForDanceMove = random().Range(kSecretBossLastMin, kSecretBossLastEnd);
    usingSecretDanceMove = true;
  } else {
    const std::vector<std::string>* list = GestureList(index);
    if (!list)
      log().Write("DanceMovesManager: no gesture list for move " + std::to_string(MoveOfTheRun()) +
                  (boss ? " (boss battle)" : "") + "; the battle asks for nothing");
    // Holds the last index, not the count: a list of three gestures gives 2. A missing or empty
    // list gives -1, so gesture index 0 is already past the end and the battle counts as won on
    // its first step.
    numberOfGesturesForDanceMove = list ? static_cast<int>(list->size()) - 1 : -1;
    usingSecretDanceMove = false;
  }
}

// ---- the battle ----

void DanceMovesManager::DanceMode() {
  // Runs before the step, so a word chosen by GestureStep in this frame gets its hint and hand
  // animation in the next one.
  AnimateGestureManagement();
  const bool boss = spawner && spawner->startBossBattlePossible;
  // AcceptGesture only raises this flag; the advance happens here a frame later, before the time
  // check. With a limit of 2 seconds, a swipe accepted at 1.99 may leave the timer at 2.01, and
  // the reset to 0 keeps that from counting as a loss.
  if (nextGesture) {
    timerForGesture = 0;
    nextGesture = false;
    chooseRandomeOnce = false;
    chooseEstablishedOnce = false;
    ++currentDanceMoveGesture;
    // Allows the next boss gesture to brighten the lightning by one more step.
    if (boss) incrementOnce = false;
  }
  if (boss)
    BossBattleStep();
  else
    NormalBattleStep();
  // Unscaled time keeps the limit in real seconds whatever timeScale is set to. Adding it after
  // the step means a new gesture is first checked with the timer at 0.
  timerForGesture += time().unscaledDeltaTime;
}

void DanceMovesManager::NormalBattleStep() {
  // Comes before the branches, so a final pose set during this frame is played from the next frame
  // on.
  ManageAnimations();
  if (spawner) spawner->danceBattleGoingOn = true;
  // Tested before the time limit, because the timer keeps running while the you-won panel plays.
  // Each frame calls the finishing method, which returns at once until the panel's animation has
  // reported its end.
  if (win) {
    YouWinAniamtionFinished();
  } else if (timerForGesture >= timeToPerformDanceMove) {
    // Too slow: the battle is lost and the heroine with it.
    ClearGestureWords();
    HideBattleUI();
    SetActive(DanceMovesGesturesPanel, false);
    currentDanceMoveGesture = 0;
    currentAnimationState = States::BattleNotStarted;
    timerForGesture = 0;
    if (spawner) spawner->danceBattleGoingOn = false;
    if (gameManager) gameManager->dead = true;
  } else if (currentDanceMoveGesture > numberOfGesturesForDanceMove) {
    // The index has passed the last gesture, so every request was met. The battle is not torn down
    // yet: win keeps later frames in the first branch until the panel is done.
    ClearGestureWords();
    if (enemyToDestroy) scene().Destroy(enemyToDestroy.get());
    win = true;
    // Nothing is left to ask for: the hint goes now, not with the final pose.
    HideBattleUI();
    // A battle won without a gesture struck no pose, so no pose's hold will
    // lead on to the final pose: it begins at once.
    if (currentAnimationState == States::WaitingForGesture)
      currentAnimationState = States::FinalPose;
  } else {
    GestureStep(false);
  }
}

// Unlike a normal battle, a boss battle has no waiting stage: both endings reset the lightning,
// the timer, the gesture index and the opacity state in the same frame. BossBrain learns the
// result from constraintAttackWon.
void DanceMovesManager::BossBattleStep() {
  if (timerForGesture >= timeToPerformDanceMove) {
    ClearGestureWords();
    if (middleBoss && !middleBossSprites.empty()) middleBoss->sprite = middleBossSprites[0];
    ResetLightning();
    HideBattleUI();
    bossDanceBattleFinished = true;
    // Together with bossDanceBattleFinished this starts the fade in ManageBGM, which does nothing
    // until both that flag and a fading state are set.
    if (gameManager) gameManager->currentBGMState = MyGameManager::BGMState::FadingOut;
    SetActive(DanceMovesGesturesPanel, false);
    timerForGesture = 0;
    currentDanceMoveGesture = 0;
    if (bossBrain) bossBrain->constraintAttackWon = false;
    currentOpacity = 0;
    // The brightness step depends on the battle's length, so it has to be worked out afresh next
    // time. Keeping the old value would light the boss at the wrong pace.
    setIncrementOnce = false;
    incrementOnce = false;
    currentAnimationState = States::BattleNotStarted;
    if (gameManager) gameManager->dead = true;
  } else if (currentDanceMoveGesture > numberOfGesturesForDanceMove) {
    SetActive(redSpark, true);
    // The count is 2 when two escapes came before this one, so the third escape gets the long
    // spark.
    const bool lastEscape = bossBrain && bossBrain->timesFreeFromConstraint == kLastEscape;
    Play(redSparkAnimator, lastEscape ? "RedSparkLong" : "RedSpark");
    if (middleBoss && !middleBossSprites.empty()) middleBoss->sprite = middleBossSprites[0];
    Play(playerAnimator, "FadeIn");
    ResetLightning();
    ClearGestureWords();
    HideBattleUI();
    SetActive(DanceMovesGesturesPanel, false);
    if (inputManager) inputManager->drillActive = false;
    YouWinDanceBattleBoss();
    timerForGesture = 0;
    currentDanceMoveGesture = 0;
    if (bossBrain) bossBrain->constraintAttackWon = true;
    danceBattleStarted = false;
    setIncrementOnce = false;
    incrementOnce = false;
    currentOpacity = 0;
    currentAnimationState = States::BattleNotStarted;
    // Stops Update from calling DanceMode, so this ending runs once per battle.
    activateDanceMove = false;
  } else {
    GestureStep(true);
  }
}

// Chooses the word for the current index once, then compares it with the swipe words each frame
// until one matches or the time runs out. The flags that guard the choice are cleared by DanceMode
// when the index moves on.
void DanceMovesManager::GestureStep(bool bossBattle) {
  if (usingSecretDanceMove) {
    // Without this guard a secret battle would draw a new word every frame and the request would
    // change before it could be answered.
    if (!chooseRandomeOnce) {
      chooseRandomeOnce = true;
      const int r = random().Range(0, static_cast<int>(kWords.size()));
      gestureMade = false;
      currentPerformingGesture = kWords[static_cast<size_t>(r)];
    }
  } else if (!chooseEstablishedOnce) {
    chooseEstablishedOnce = true;
    gestureMade = false;
    const std::vector<std::string>* list = GestureList(currentDanceMove);
    const auto at = static_cast<size_t>(currentDanceMoveGesture);
    // The signed index is tested for being negative as well, since the cast would turn -1 into a
    // huge number.
    if (list && currentDanceMoveGesture >= 0 && at < list->size()) {
      currentPerformingGesture = (*list)[at];
    } else {
      // Only reachable when the lists changed under a battle; nothing can
      // match, so the timer decides.
      currentPerformingGesture.clear();
      log().Write("DanceMovesManager: gesture list " + std::to_string(currentDanceMove) +
                  " has no entry " + std::to_string(currentDanceMoveGesture));
    }
  }
  if (!inputManager || currentPerformingGesture.empty() || nextGesture) return;
  // Either word of a diagonal swipe will do; a wrong swipe costs only time.
  if (inputManager->danceModeGestureH == currentPerformingGesture ||
      inputManager->danceModeGestureV == currentPerformingGesture)
    AcceptGesture(bossBattle);
}

// Plays the sound and the pose or lightning for the swipe, then asks for the next gesture. It
// leaves the index alone, so the pose is chosen for the gesture just made and not for the one to
// come.
void DanceMovesManager::AcceptGesture(bool bossBattle) {
  // The size test covers the fixed clip index: with fewer than three effects the gesture is
  // accepted silently.
  if (gameManager && gameManager->sfxClips.size() > kGestureClip) {
    const Ref<AudioSource>& source =
        gameManager->sfx1 && gameManager->sfx1->isPlaying ? gameManager->sfx2 : gameManager->sfx1;
    if (source) {
      source->clip = gameManager->sfxClips[kGestureClip];
      source->Play();
    }
  }
  currentAnimationState = States::Posing;
  if (!bossBattle) {
    // Needs the index before it is advanced: gesture 0 must still be 0 here to get the first pose.
    DecideDanceMovePose(currentDanceMove, currentDanceMoveGesture);
    for (size_t i = 0; i < 2; ++i) {
      if (i < decorationStars.size() && decorationStars[i])
        scene().Instantiate(*decorationStars[i], Vec3{0, 0, 0});
    }
    if (enemyToDestroy)
      if (Animator* enemy = enemyToDestroy->GetComponent<Animator>()) enemy->Play("Hit");
  } else {
    ManageAnimationsBossDanceBattle();
  }
  // Has to happen on every accepted swipe: if a list asks for "up" twice in a row, the first
  // swipe's word would otherwise answer the second request in the next frame.
  ClearGestureWords();
  nextGesture = true;
}

void DanceMovesManager::AnimateGestureManagement() {
  // Hints belong to the two states in which gestures are being asked for; before the battle and
  // during the final pose nothing is shown.
  if (currentAnimationState != States::WaitingForGesture && currentAnimationState != States::Posing)
    return;
  const int word = WordIndex(currentPerformingGesture);
  // A cleared word gives -1 and must stop here, because the value is about to be used as an array
  // index.
  if (word < 0 || gestureMade) return;
  const auto i = static_cast<size_t>(word);
  if (getureWords && i < words.size()) {
    getureWords->sprite = words[i];
    getureWords->SetEnabled(true);
  }
  Play(gestureHandAnimator, kHandStates[i]);
}

void DanceMovesManager::ClearGestureHint() {
  // The last battle's word would show until this battle's first is chosen.
  currentPerformingGesture.clear();
  if (getureWords) getureWords->SetEnabled(false);
}

// Turns a move and gesture index into an animator state and a number into Poses, then plays the
// state and spawns the effect with that sprite. In the secret move the gestures before the last
// draw one of three poses, while the last one has a pose of its own.
void DanceMovesManager::DecideDanceMovePose(int currentDanceMoveToPose, int currentGestureIndex) {
  const int last = numberOfGesturesForDanceMove;
  const bool secretDraw = currentDanceMoveToPose == kSecretMove && currentGestureIndex < last;
  std::string state;
  int pose = 0;
  switch (currentDanceMoveToPose) {
    case kBasicMove:
      state = currentGestureIndex == 0 ? "The Spin Pose 1" : "The Spin Pose 2";
      pose = currentGestureIndex == 0 ? 0 : 1;
      break;
    case kFoxMove:
      state = currentGestureIndex == 0 ? "Fox Pose 1" : "Fox Pose 2";
      pose = currentGestureIndex == 0 ? 2 : 3;
      break;
    case kBreakDanceMove: {
      // Four poses, then the dance goes on without new ones.
      static constexpr std::array<const char*, 4> kStates{
          "Break Dance Pose 3", "Break Dance Pose 2", "Break Dance Pose 1", "Break Dance Pose 4"};
      // Follows the order of kStates, not of the sprites: Pose 3 uses sprite 6, Pose 2 sprite 5,
      // Pose 1 sprite 4 and Pose 4 sprite 7, so the sprite is the pose number plus 3.
      static constexpr std::array<int, 4> kPoses{6, 5, 4, 7};
      // Returns before the effect is made, so from the fifth gesture on the swipe still counts but
      // brings neither a new pose nor an effect.
      if (currentGestureIndex < 0 || currentGestureIndex >= 4) return;
      state = kStates[static_cast<size_t>(currentGestureIndex)];
      pose = kPoses[static_cast<size_t>(currentGestureIndex)];
      break;
    }
    case kSecretMove:
      if (secretDraw) {
        if (!selectRandomPoseSpriteOnce) {
          selectRandomPoseSpriteOnce = true;
          // Draws 0 to 2. A draw of 1 plays "Secret Dance Pose 2" with sprite 9, which leaves
          // sprite 11 to the last gesture.
          randomPose = random().Range(0, 3);
        }
        state = "Secret Dance Pose " + std::to_string(randomPose + 1);
        pose = 8 + randomPose;
      } else {
        state = "Secret Dance Pose 4";
        pose = 11;
      }
      break;
    default:
      // With a last index of 2, gestures 0 and 1 take the first pose and gesture 2 the second.
      state = currentGestureIndex < last ? "The Spin Pose 1" : "The Spin Pose 2";
      pose = currentGestureIndex < last ? 0 : 1;
      break;
  }
  Play(playerAnimator, state);
  if (vfxPrefab) {
    const Vec3 at = inputManager ? inputManager->currentZephPosition : Vec3{};
    GameObject* effect = scene().Instantiate(*vfxPrefab, at);
    SpriteRenderer* picture = effect ? effect->GetComponent<SpriteRenderer>() : nullptr;
    // A short or empty Poses list leaves the spawned effect's own sprite in place.
    if (picture && static_cast<size_t>(pose) < Poses.size())
      picture->sprite = Poses[static_cast<size_t>(pose)];
  }
  // Lets the next gesture draw again; otherwise one random pose would serve the whole battle.
  if (secretDraw) selectRandomPoseSpriteOnce = false;
}

// Plays the closing pose of the current move while the state is FinalPose. It repeats each frame
// until YouWinAniamtionFinished resets the state.
void DanceMovesManager::ManageAnimations() {
  if (currentAnimationState != States::FinalPose) return;
  switch (currentDanceMove) {
    case kFoxMove:
      Play(playerAnimator, "Fox Pose 3");
      break;
    case kBreakDanceMove:
      Play(playerAnimator, "Break Dance Pose Final");
      break;
    case kSecretMove:
      Play(playerAnimator, "Secret Dance Pose Final");
      break;
    default:
      Play(playerAnimator, "The Spin Pose 3 Final");
      break;
  }
}

// Brightens the boss's lightning by one equal step per accepted gesture, adding to currentOpacity
// so the glow builds up over the battle.
void DanceMovesManager::ManageAnimationsBossDanceBattle() {
  if (!setIncrementOnce) {
    // A boss list of one gesture has a last index of 0: it lights the boss
    // fully with that gesture instead of dividing by zero.
    const int steps = std::max(1, numberOfGesturesForDanceMove);
    // The division is in whole numbers: a last index of 4 gives 255 / 4 = 63, a step of about
    // 0.247, and four gestures bring the opacity to about 0.988.
    opacityIncrement = static_cast<float>(255 / steps) / 255.f;
    setIncrementOnce = true;
  }
  // Limits each gesture to one step. DanceMode clears the flag when it moves on to the next
  // gesture.
  if (incrementOnce) return;
  incrementOnce = true;
  currentOpacity += opacityIncrement;
  for (const auto& r : lightning) {
    if (!r) continue;
    r->color = Color{1, 1, 1, currentOpacity};
    char line[80];
    std::snprintf(line, sizeof line, "RGBA(%.3f, %.3f, %.3f, %.3f)",
                  static_cast<double>(r->color.r), static_cast<double>(r->color.g),
                  static_cast<double>(r->color.b), static_cast<double>(r->color.a));
    log().Write(line);
  }
}

// ---- the won end and the rewards ----

void DanceMovesManager::YouWinAniamtionFinished() {
  // NormalBattleStep calls this every frame after a win, so this test is what holds the teardown
  // and the payment back until ImDone has run.
  if (!winAnimationFinished) return;
  if (gameManager && !gameManager->tutorialFirstDanceMovePerformed) {
    gameManager->tutorialPhase = 1;
    gameManager->tutorialFirstDanceMovePerformed = true;
  }
  if (activateBreakDanceShield) {
    if (playerScript) playerScript->protectedByBreakDanceShield = true;
    SetActive(breakDanceShield, true);
    // SelectDanceMove set this flag, and it still describes the battle just won because the next
    // selection has not happened yet.
    if (usingSecretDanceMove && gameManager) {
      // The secret move's dash; the shield ends it.
      gameManager->currentSpeedDifficulty = 20;
      gameManager->currentParallaxSpeed = 20;
    }
  }
  SetActive(youWonPanel, false);
  PlayFallingStateOfTheRun();
  SetActive(DanceMovesGesturesPanel, false);
  activateDanceMove = false;
  if (inputManager) inputManager->drillActive = false;
  // Must come before Rewards, which lowers the speed with every coin and would otherwise carry on
  // from where the previous payment stopped.
  initialCoinSpeed = kFirstCoinSpeed;
  Rewards();
  danceBattleStarted = false;
  time().timeScale = gameManager ? gameManager->defaultTimeScale : 1.f;
  timerForGesture = 0;
  currentDanceMoveGesture = 0;
  // win and winAnimationFinished both have to be cleared. A leftover win would end the next battle
  // at its first step, and a leftover winAnimationFinished would skip the wait for the panel.
  win = false;
  if (spawner) spawner->danceBattleGoingOn = false;
  winAnimationFinished = false;
  currentAnimationState = States::BattleNotStarted;
}

void DanceMovesManager::YouWinDanceBattleBoss() {
  PlayFallingStateOfTheRun();
}

// Maps a move to its falling animation; the basic move, no move and unknown numbers share the
// plain one. It takes the move's own number, without the boss list offset.
const char* DanceMovesManager::FallingStateOf(int moveId) {
  switch (moveId) {
    case kFoxMove:
      return "Falling Normal Fox";
    case kBreakDanceMove:
      return "Falling Normal Break";
    case kSecretMove:
      return "Falling Normal Secret";
    default:
      return "Falling Normal";
  }
}

void DanceMovesManager::PlayFallingStateOfTheRun() {
  Play(playerAnimator, FallingStateOf(MoveOfTheRun()));
}

// Draws a number of coins, spawns each near coinStartPosition and sends it to the counter icon
// with its own speed and sound. It does not reset initialCoinSpeed, so a caller that wants the
// full starting speed sets it first.
void DanceMovesManager::Rewards() {
  const int count = random().Range(minCoinsRange, maxCoinsRange);
  // Without a template nothing could be copied, so the payment is dropped with a log line. A draw
  // of zero or less passes this test and the loop simply does not run.
  if (count > 0 && !coinPrefab) {
    log().Write("DanceMovesManager: no coin template to pay the reward with");
    return;
  }
  for (int i = 0; i < count; ++i) {
    // Each coin slower than the last, but never slower than the smallest
    // step: the shield's payments go on lowering the speed without a reset,
    // and a coin at a step of zero would never reach the counter.
    initialCoinSpeed = std::max(initialCoinSpeed - kCoinSpeedStep, kCoinSpeedStep);
    // One draw shifts x and y together, so the coins scatter along a diagonal of up to 0.5 each
    // way.
    const float r = random().Range(-kCoinScatter, kCoinScatter);
    const Vec3 at{coinStartPosition.x + r, coinStartPosition.y + r, coinStartPosition.z};
    GameObject* coin = scene().Instantiate(*coinPrefab, at);
    if (CoinBehavior* flight = coin ? coin->GetComponent<CoinBehavior>() : nullptr) {
      flight->speed = initialCoinSpeed;
      if (gameManager) flight->targetposition = gameManager->coinIconPosition;
    }
    // Skips just the sound: the coin already exists and has its speed and target.
    if (!gameManager || !playerScript || playerScript->coinSFX.size() <= kRewardCoinSound) continue;
    // The game manager has two effect players; a coin that finds the
    // first busy takes the other one.
    const Ref<AudioSource>& source =
        gameManager->sfx2 && gameManager->sfx2->isPlaying ? gameManager->sfx1 : gameManager->sfx2;
    if (source) {
      source->clip = playerScript->coinSFX[kRewardCoinSound];
      source->Play();
    }
  }
}

// ---- music after a boss battle ----

void DanceMovesManager::ManageBGM() {
  // Outside a finished boss battle this leaves the music alone, so the flag has to be set before
  // the fading state can have an effect.
  if (!bossDanceBattleFinished || !gameManager || !gameManager->BGM) return;
  MyGameManager& gm = *gameManager;
  AudioSource& music = *gm.BGM;
  using BGM = MyGameManager::BGMState;
  // Each state repeats its fade call every frame and moves on when the call returns true. The
  // reward flag is read at both steps: it selects the track on the way out and the resting state
  // on the way in.
  if (gm.currentBGMState == BGM::FadingOut) {
    if (MusicFade::Out(music, gm.bgmClips, gm.triggerStoryRewardPanel ? kStoryTrack : kNormalTrack))
      gm.currentBGMState = BGM::FadingIn;
  } else if (gm.currentBGMState == BGM::FadingIn) {
    if (MusicFade::In(music))
      gm.currentBGMState = gm.triggerStoryRewardPanel ? BGM::StoryRewardBGM : BGM::NormalBGM;
  }
}

// ---- helpers ----

void DanceMovesManager::ClearGestureWords() {
  if (!inputManager) return;
  inputManager->danceModeGestureH = kNoGesture;
  inputManager->danceModeGestureV = kNoGesture;
}

void DanceMovesManager::HideBattleUI() {
  for (const auto& o : UItoHide) SetActive(o, false);
}

// Returns the lightning to fully transparent white and switches its objects off. Renderer and
// object are paired by index, and a renderer without a partner is still made transparent.
void DanceMovesManager::ResetLightning() {
  for (size_t i = 0; i < lightning.size(); ++i) {
    if (lightning[i]) lightning[i]->color = Color{1, 1, 1, 0};
    if (i < lightningObjects.size()) SetActive(lightningObjects[i], false);
  }
}

GROOVE_COMPONENT(DanceMovesManager)

}  // namespace groove
