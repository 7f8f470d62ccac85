// The real game scene with the boss brought in as its entrance leaves it:
// the three parts shown and the attack cycle started. Helpers drive the
// beam and the grip the way the boss's animations do, and answer a boss
// dance battle by swipes.
#pragma once

#include <string>

#include "boss/BossBrain.h"
#include "boss/BossEntrance.h"
#include "boss/BossSpark.h"
#include "boss/UpperBoss.h"
#include "dance/DanceMovesManager.h"
#include "dance/DanceMovesPanel.h"
#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Slider.h"
#include "freefall/InputManager.h"
#include "freefall/PlayerScript.h"
#include "run/MyGameManager.h"
#include "support/TestWorld.h"

namespace groove::test {

class BossRig {
 public:
  using Beam = BossBrain::BeamAttackPhase;
  using Grip = BossBrain::ConstraintAttakPhase;

  BossRig() : world("scenes/game.json") {
    Scene& s = world.scene();
    gm = s.FindObjectOfType<MyGameManager>();
    dance = s.FindObjectOfType<DanceMovesManager>();
    input = s.FindObjectOfType<InputManager>();
    player = s.FindObjectOfType<PlayerScript>();
    heroine = &player->gameObject();
    entrance = s.FindIncludingInactive("BossEntrance")->GetComponent<BossEntrance>();
    brain = s.FindIncludingInactive("Boss")->GetComponent<BossBrain>();
    world.Frame();
    dance->danceMovesPanel->danceMoveIDSlot1 = DanceMovesManager::kBasicMove;
  }

  // What the boss phase and the entrance leave behind: the parts shown (the
  // brain's set-up runs) and, once the intro is over, the attack cycle on.
  void BringBoss(bool startAttacking = true) {
    gm->tutorialCompleted = true;
    gm->gameStarted = true;
    gm->triggerBossOnce = true;  // the banner has been raised
    gm->boss = true;
    dance->bossDanceBattleFinished = false;
    gm->BossHP->gameObject().SetActive(true);
    entrance->BossIntroFinished();
    if (startAttacking) brain->currentBossState = BossBrain::BossState::Battle;
  }
  // The heroine survives the beam, so a test can run whole attacks.
  void Shield() { player->protectedByBreakDanceShield = true; }

  void PutHeroineAt(float x) { heroine->SetPosition({x, heroine->position().y, 0}); }
  float BossX() const { return brain->boss->position().x; }

  // Runs frames until the condition holds; false if it never does.
  template <class F>
  bool Until(F done, int maxFrames = 600) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      world.Frame();
    }
    return done();
  }

  // A finished swipe of a word, in four frames (the dance fixture's swipe).
  void Swipe(const std::string& w) {
    float dx = 0, dy = 0;
    if (w == "up") dy = 300;
    if (w == "down") dy = -300;
    if (w == "left") dx = -300;
    if (w == "right") dx = 300;
    const float x = 540, y = 900;
    world.TouchFrame(TouchPhase::Began, x, y);
    world.TouchFrame(TouchPhase::Moved, x + dx / 2, y + dy / 2);
    world.TouchFrame(TouchPhase::Moved, x + dx, y + dy);
    world.TouchFrame(TouchPhase::Ended, x + dx, y + dy);
  }
  // Plays a boss dance battle that has begun (the grip) to its won end.
  bool WinGrip() {
    if (!Until([&] { return dance->activateDanceMove; })) return false;
    world.Frame();
    for (int i = 0; i < 12 && dance->activateDanceMove; ++i) {
      const int before = dance->currentDanceMoveGesture;
      Swipe(dance->currentPerformingGesture);
      for (int k = 0; k < 3 && dance->currentDanceMoveGesture == before && dance->activateDanceMove;
           ++k)
        world.Frame();
    }
    return !dance->activateDanceMove && !gm->dead;
  }

  TestWorld world;
  MyGameManager* gm;
  DanceMovesManager* dance;
  InputManager* input;
  PlayerScript* player;
  GameObject* heroine;
  BossEntrance* entrance;
  BossBrain* brain;
};

}  // namespace groove::test
