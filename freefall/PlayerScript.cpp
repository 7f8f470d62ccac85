// What touching things does to the heroine, in the order the checks run.
#include "freefall/PlayerScript.h"

#include "boss/BossBrain.h"
#include "dance/DanceMovesManager.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Text.h"
#include "freefall/InputManager.h"
#include "freefall/SpawningCoin.h"
#include "run/MyGameManager.h"

namespace groove {

namespace {
// The smash sound among the game manager's effects.
constexpr size_t kSmashClip = 4;
// Written into the words when a battle starts: it matches no gesture, so
// a swipe that was under way does not count for the battle.
constexpr const char* kNoWord = "None";
}  // namespace

// Sorts what the heroine touches by tag and passes the outcome on through flags on the game, input
// and dance managers. A warning zone freezes time and sets up a dance battle, obstacles are
// smashed or kill her, coins are stopped and marked, and a boss attack ends the run. The remaining
// methods start the game and its fight count, and choose the falling animation or the final pose
// from state kept here and in the dance manager.
void PlayerScript::Describe(Schema<PlayerScript>& s) {
  using P = PlayerScript;
  s.Field("gameManager", &P::gameManager)
      .Field("inputManager", &P::inputManager)
      .Field("danceMovesManager", &P::danceMovesManager)
      .Field("bossBrain", &P::bossBrain)
      .Private("fastAnimation", &P::fastAnimation)
      .Field("playerAnimator", &P::playerAnimator)
      .Private("protectedByBreakDanceShield", &P::protectedByBreakDanceShield)
      .Field("coinSFX", &P::coinSFX)
      .Private("fights", &P::fights)
      .Field("fightsCounter", &P::fightsCounter);
  s.Op("StartGame", &P::StartGame)
      .Op("ImSlowAnimation", &P::ImSlowAnimation)
      .Op("ImfastAnimation", &P::ImfastAnimation)
      .Op("ReturnToFallingPosition", &P::ReturnToFallingPosition)
      .Op("EnableYouWinPanel", &P::EnableYouWinPanel)
      .Op("FinalPoseTrigger", &P::FinalPoseTrigger);
}

void PlayerScript::OnTriggerEnter2D(Collider2D& other) {
  // The shield blocks every touch, so coins and battle zones are ignored along with the dangers.
  if (protectedByBreakDanceShield) return;
  GameObject& thing = other.gameObject();
  const std::string& tag = thing.tag;
  if (tag == "Warning") {
    StartDanceBattle(thing);
  } else if (tag == "Obstacle") {
    SmashOrDie(thing);
  } else if (tag == "HardObstacle") {
    if (gameManager) gameManager->dead = true;  // the drill does not help
  } else if (tag == "Coin2") {
    CollectFallCoin(thing);
  } else if (tag == "BossAttack") {
    HitByBoss();
  }
}

void PlayerScript::StartDanceBattle(GameObject& zone) {
  // The zone is a child of the enemy that owns it. This is checked before any state changes, so a
  // stray zone cannot freeze the world without an opponent.
  GameObject* enemy = zone.parent();
  if (!enemy) {
    log().Write("PlayerScript: the \"Warning\" zone \"" + zone.name +
                "\" has no enemy above it; no battle");
    return;
  }
  if (danceMovesManager) {
    DanceMovesManager& dance = *danceMovesManager;
    // Clears what the previous battle left behind. danceBattleStarted also makes MainSpawner stop
    // spawning.
    dance.gestureMade = false;
    dance.chooseEstablishedOnce = false;
    dance.currentDanceMoveGesture = 0;
    dance.danceBattleStarted = true;
  }
  // Scaled time stands still from here, so whatever must move during the battle needs unscaled
  // time.
  time().timeScale = 0;  // the world stops for the battle
  if (danceMovesManager) danceMovesManager->enemyToDestroy = enemy;
  if (inputManager) {
    inputManager->danceModeGestureH = kNoWord;
    inputManager->danceModeGestureV = kNoWord;
    inputManager->currentGestureV = kNoWord;
  }
  if (gameManager)
    for (const auto& o : gameManager->ObjectsToShow)
      if (o) o->SetActive(false);
  if (danceMovesManager) {
    if (danceMovesManager->DanceMovesGesturesPanel)
      danceMovesManager->DanceMovesGesturesPanel->SetActive(true);
    // Both positions are recorded at the moment of contact, the enemy's here and the heroine's
    // just below.
    danceMovesManager->coinStartPosition = enemy->position();
  }
  if (inputManager) inputManager->currentZephPosition = gameObject().position();
  ++fights;
  ShowFights();
}

void PlayerScript::SmashOrDie(GameObject& obstacle) {
  // A missing input manager counts as no drill, so the touch is deadly.
  if (!(inputManager && inputManager->drillActive)) {
    if (gameManager) gameManager->dead = true;
    return;
  }
  if (gameManager && gameManager->rumbles) runtime().platform().Vibrate();
  // Done before the sound checks, so a missing clip or audio source does not leave the smashed
  // obstacle in place.
  scene().Destroy(&obstacle);
  if (!gameManager || !gameManager->sfx1) return;
  // Index 4 needs at least five clips.
  if (gameManager->sfxClips.size() <= kSmashClip) {
    log().Write("PlayerScript: MyGameManager.sfxClips has no smash sound at index 4");
    return;
  }
  gameManager->sfx1->clip = gameManager->sfxClips[kSmashClip];
  gameManager->sfx1->Play();
}

// The coin is halted but not destroyed here. One with a SpawningCoin is also marked collected; any
// other just has its body stopped.
void PlayerScript::CollectFallCoin(GameObject& coin) {
  if (SpawningCoin* c = coin.GetComponent<SpawningCoin>()) {
    if (c->rb) c->rb->velocity = {0, 0};
    c->collected = true;
  } else if (Rigidbody2D* body = coin.GetComponent<Rigidbody2D>()) {
    body->velocity = {0, 0};
  }
  if (!gameManager || !gameManager->sfx2 || coinSFX.empty()) return;
  // Coins play through sfx2 and smashes through sfx1, so setting the clip for one does not replace
  // the other's.
  gameManager->sfx2->clip = coinSFX[0];
  gameManager->sfx2->Play();
}

// The drill is not consulted: only the shield check in OnTriggerEnter2D can prevent this. The beam
// is switched off and the music set to fade as she dies.
void PlayerScript::HitByBoss() {
  if (bossBrain && bossBrain->beamObject) bossBrain->beamObject->SetActive(false);
  if (danceMovesManager) danceMovesManager->bossDanceBattleFinished = true;
  if (gameManager) {
    gameManager->dead = true;
    gameManager->currentBGMState = MyGameManager::BGMState::FadingOut;
  }
}

void PlayerScript::ShowFights() {
  if (fightsCounter) fightsCounter->text = std::to_string(fights);
}

void PlayerScript::StartGame() {
  if (gameManager) gameManager->StartGame();
  // The count covers one run, and the display is refreshed at once so the old number does not
  // linger.
  fights = 0;
  ShowFights();
}

// This and the next method only set the flag; the animation changes when ReturnToFallingPosition
// reads it.
void PlayerScript::ImSlowAnimation() {
  fastAnimation = false;
}
void PlayerScript::ImfastAnimation() {
  fastAnimation = true;
}

void PlayerScript::ReturnToFallingPosition() {
  if (!playerAnimator) return;
  // The fast fall wins whatever move is current. The normal one plays only when currentDanceMove
  // is 0, so a move in progress is not cut off.
  if (fastAnimation)
    playerAnimator->Play("Falling Fast");
  else if (danceMovesManager && danceMovesManager->currentDanceMove == 0)
    playerAnimator->Play("Falling Normal");
}

void PlayerScript::EnableYouWinPanel() {
  if (danceMovesManager && danceMovesManager->youWonPanel)
    danceMovesManager->youWonPanel->SetActive(true);
}

void PlayerScript::FinalPoseTrigger() {
  // The pose a middle gesture strikes can be the one the last gesture
  // strikes too, so its hold calls this in the middle of a battle as well:
  // only a won battle goes on to the final pose.
  if (!danceMovesManager || !danceMovesManager->win) return;
  danceMovesManager->currentAnimationState = DanceMovesManager::ZephAnimationStates::FinalPose;
  for (const auto& o : danceMovesManager->UItoHide)
    if (o) o->SetActive(false);
}

GROOVE_COMPONENT(PlayerScript)

}  // namespace groove
