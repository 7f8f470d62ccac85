// The dance fixture scene (tests/fixtures/dance/battle.json: the game's
// dance objects, the heroine prefab and small stand-ins for the rest) with
// helpers to start a battle at an enemy, swipe and wait on real time.
#pragma once

#include <string>

#include "dance/DanceMovesManager.h"
#include "dance/DanceMovesPanel.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Renderer.h"
#include "freefall/EnemyBehaivior.h"
#include "freefall/InputManager.h"
#include "freefall/MainSpawner.h"
#include "freefall/PlayerScript.h"
#include "run/MyGameManager.h"
#include "support/TestWorld.h"

namespace groove::test {

class DanceRig {
 public:
  using States = DanceMovesManager::ZephAnimationStates;

  DanceRig() : world(GROOVE_TEST_DIR "/fixtures/dance/battle.json") {
    Scene& s = world.scene();
    dance = s.FindObjectOfType<DanceMovesManager>();
    panel = s.FindObjectOfType<DanceMovesPanel>();
    gm = s.FindObjectOfType<MyGameManager>();
    input = s.FindObjectOfType<InputManager>();
    spawner = s.FindObjectOfType<MainSpawner>();
    player = s.FindObjectOfType<PlayerScript>();
    heroine = &player->gameObject();
    heroineAnimator = heroine->GetComponent<Animator>();
    overlay = s.FindIncludingInactive("DanceOverlay");
    youWon = s.FindIncludingInactive("YouWonPanel");
    word = s.FindIncludingInactive("GestureWord");
    hand = s.FindIncludingInactive("HintHand");
    handAnimator = hand->GetComponent<Animator>();
    enemyTemplate = spawner->Enemies.at(0).get();  // the game's first enemy
    world.Frame();                                 // wakes and starts everything
  }

  // The move of the run, as a pick in the selection panel leaves it.
  void UseMove(int id) {
    panel->danceMoveIDSlot1 = id;
    panel->isSlot1Used = true;
    const int minCoins[] = {1, 5, 1, 1}, maxCoins[] = {5, 10, 5, 5};
    dance->minCoinsRange = minCoins[id];
    dance->maxCoinsRange = maxCoins[id];
    dance->activateBreakDanceShield = id >= DanceMovesManager::kBreakDanceMove;
  }

  // The heroine touches a new enemy's warning zone: the battle begins and
  // its intro plays.
  GameObject* MeetEnemy(Vec3 at = {0.4f, -0.6f, 0}) {
    enemy = world.scene().Instantiate(*enemyTemplate, at);
    world.Frame();  // the enemy starts, the spawner sees it
    player->OnTriggerEnter2D(*enemy->FindChild("Warning")->GetComponent<Collider2D>());
    return enemy.get();
  }

  // Plays the battle's intro to its end (it runs on real time) and the
  // first battle step, which chooses the first word.
  void PlayIntro() {
    for (int i = 0; i < 240 && !dance->activateDanceMove; ++i) world.Frame();
    world.Frame();
  }
  void StartBattle() {
    MeetEnemy();
    PlayIntro();
  }

  // A finished swipe by (dx, dy) screen pixels, in four frames. The battle
  // takes it in the next step and counts it in the one after.
  void Swipe(float dx, float dy) {
    const float x = 540, y = 900;
    world.TouchFrame(TouchPhase::Began, x, y);
    world.TouchFrame(TouchPhase::Moved, x + dx / 2, y + dy / 2);
    world.TouchFrame(TouchPhase::Moved, x + dx, y + dy);
    world.TouchFrame(TouchPhase::Ended, x + dx, y + dy);
  }
  void Swipe(const std::string& w) {
    const float d = 300;
    if (w == "up") Swipe(0, d);
    if (w == "down") Swipe(0, -d);
    if (w == "left") Swipe(-d, 0);
    if (w == "right") Swipe(d, 0);
  }
  // Swipes the word asked for and lets the battle take it.
  void Answer() {
    const int before = dance->currentDanceMoveGesture;
    Swipe(dance->currentPerformingGesture);
    for (int i = 0; i < 3 && dance->currentDanceMoveGesture == before; ++i) world.Frame();
  }

  // Answers every gesture of the battle until its sequence is complete.
  void WinGestures() {
    for (int i = 0; i < 12 && !dance->win; ++i) Answer();
  }
  // Lets the final pose and the you-won panel play out (real time) until the
  // won end has run; false if it never does.
  bool FinishWin(int maxFrames = 600) {
    for (int i = 0; i < maxFrames && dance->danceBattleStarted; ++i) world.Frame();
    return !dance->danceBattleStarted;
  }

  void Seconds(double s) { world.Frames(static_cast<int>(s * 60 + 0.5)); }
  size_t Count(const std::string& tag) { return world.scene().CountWithTag(tag); }
  template <class T>
  size_t Live() {
    return world.scene().FindObjectsOfType<T>().size();
  }
  float timeScale() { return world.runtime().time.timeScale; }

  TestWorld world;
  DanceMovesManager* dance;
  DanceMovesPanel* panel;
  MyGameManager* gm;
  InputManager* input;
  MainSpawner* spawner;
  PlayerScript* player;
  GameObject* heroine;
  Animator* heroineAnimator;
  GameObject* overlay;
  GameObject* youWon;
  GameObject* word;
  GameObject* hand;
  Animator* handAnimator;
  GameObject* enemyTemplate;
  Ref<GameObject> enemy;  // the last one met; null once a won battle destroyed it
};

}  // namespace groove::test
