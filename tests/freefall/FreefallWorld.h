// A small free-fall world built in code: camera, game manager, dance
// stand-ins, spawner with templates, input manager and the heroine, wired
// as the game scene wires them.
#pragma once

#include <string>

#include "dance/DanceMovesManager.h"
#include "dance/DanceMovesPanel.h"
#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "freefall/EnemyBehaivior.h"
#include "freefall/InputManager.h"
#include "freefall/MainSpawner.h"
#include "freefall/ObstacleBehavior.h"
#include "freefall/PlayerScript.h"
#include "freefall/SpawningCoin.h"
#include "run/MyGameManager.h"
#include "support/TestWorld.h"

namespace groove::test {

// Builds the objects in dependency order and then links them by hand. No frame runs in the
// constructor, so a test can still change or disable components before StartRun or its own first
// frame. The scene inside world holds the objects; the pointers only observe them and are valid as
// long as this struct lives and the object is not destroyed.
class FreefallWorld {
 public:
  explicit FreefallWorld(int screenW = 1080, int screenH = 1920) {
    // The screen size and the camera come before the InputManager is added. InputSetUpTest reads
    // the thresholds and limits without running a frame, so they are already computed during
    // construction.
    world.runtime().SetScreen(screenW, screenH);
    Scene& s = world.scene();
    GameObject* cam = s.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    // Half height 6 means 12 world units over the screen height. At 1080 x 1920 that is 160 pixels
    // per unit and a right edge at 540 / 160 = 3.375.
    cam->AddComponent<Camera>()->orthographicSize = 6;

    dance = s.CreateObject("Dance")->AddComponent<DanceMovesManager>();
    panel = dance->gameObject().AddComponent<DanceMovesPanel>();

    heroine = s.CreateObject("Nubi");
    heroine->tag = "Player";
    // Falling objects start near y -7.2 and rise towards her, so she holds still at y 3 while the
    // world comes up.
    heroine->localPosition = {0, 3, 0};
    heroine->AddComponent<BoxCollider2D>()->size = {0.7f, 1.2f};
    animator = heroine->AddComponent<Animator>();
    animator->controller = GROOVE_TEST_DIR "/fixtures/freefall/heroine.controller.json";
    player = heroine->AddComponent<PlayerScript>();

    gm = s.CreateObject("GameManager")->AddComponent<MyGameManager>();
    gm->danceMovesManager = dance;
    gm->danceMovesPanel = panel;
    gm->playerAnimator = animator;
    gm->playerScript = player;
    // Starting values for tests that leave the manager running. Tests that need an exact speed
    // disable it and write their own.
    gm->currentSpeedDifficulty = 5;
    gm->currentParallaxSpeed = 3;
    gm->maxDifficultySpeed = 15;

    GameObject* sp = s.CreateObject("Spawner");
    spawner = sp->AddComponent<MainSpawner>();
    input = sp->AddComponent<InputManager>();
    input->nubi = heroine;
    input->gameManager = gm;
    input->playerAnimator = animator;
    input->danceMovesManager = dance;
    input->spawner = spawner;
    // With a factor of 1 a drag moves her as many world units as the finger travels.
    input->movementSpeed = 1;
    gm->spawner = spawner;
    gm->inputManager = input;

    spawner->gameManager = gm;
    spawner->danceMovesPanel = panel;
    spawner->danceMovesManager = dance;
    spawner->inputManager = input;
    // These bounds keep delays easy to compute: a draw of 0.5 gives 1.5 seconds.
    spawner->minTimeToSpawn = 1;
    spawner->maxTimeToSpawn = 2;
    for (int i = 0; i < 2; ++i)
      spawner->Enemies.push_back(EnemyTemplate("enemy" + std::to_string(i)));
    // MainSpawner::Validate accepts three templates or none, since the index is the obstacle kind.
    // Kind 0 carries the tag HardObstacle, the other two Obstacle.
    for (int k = 0; k < 3; ++k)
      spawner->obstacle.push_back(
          ObstacleTemplate("obstacle" + std::to_string(k), k == 0 ? "HardObstacle" : "Obstacle"));
    spawner->Coins = CoinTemplate();
    spawner->newObstacleWarning = Warning("Warning Middle");
    spawner->newObstacleWarningLeft = Warning("Warning Left");
    spawner->newObstacleWarningRight = Warning("Warning Right");

    player->gameManager = gm;
    player->inputManager = input;
    player->danceMovesManager = dance;
    player->playerAnimator = animator;
  }

  // The warning zone is a child with its own tag and circle collider, so a contact with it can be
  // told apart from one with the enemy's body. Instances get a copy of the child along with the
  // parent.
  GameObject* EnemyTemplate(const std::string& name) {
    GameObject* t = world.scene().CreateTemplate(name);
    t->tag = "Enemy";
    auto* e = t->AddComponent<EnemyBehaivior>();
    e->rb = t->AddComponent<Rigidbody2D>();
    t->AddComponent<BoxCollider2D>();
    GameObject* zone = world.scene().CreateTemplate("Warning", t);
    zone->tag = "Warning";
    zone->AddComponent<CircleCollider2D>()->radius = 1.3f;
    return t;
  }
  GameObject* ObstacleTemplate(const std::string& name, const std::string& tag) {
    GameObject* t = world.scene().CreateTemplate(name);
    t->tag = tag;
    auto* o = t->AddComponent<ObstacleBehavior>();
    o->rb = t->AddComponent<Rigidbody2D>();
    t->AddComponent<BoxCollider2D>();
    return t;
  }
  // The template is named and tagged Coin2, and the tag is what Count relies on.
  GameObject* CoinTemplate() {
    GameObject* t = world.scene().CreateTemplate("Coin2");
    t->tag = "Coin2";
    auto* c = t->AddComponent<SpawningCoin>();
    c->rb = t->AddComponent<Rigidbody2D>();
    t->AddComponent<CircleCollider2D>()->radius = 0.28f;
    return t;
  }
  // The object starts inactive, so tests must look it up with FindIncludingInactive; the spawner
  // switches it on while an obstacle is announced.
  GameObject* Warning(const std::string& name) {
    GameObject* w = world.scene().CreateObject(name);
    w->SetActive(false);
    return w;
  }

  // Puts the world in a running fall after the first frame has started
  // everything.
  void StartRun() {
    // The frame comes first so that components start with the run still off. The flags then mark
    // the tutorial as done, and a test that needs a tutorial step clears the matching flag
    // afterwards.
    world.Frame();
    gm->gameStarted = true;
    gm->tutorialCompleted = true;
    gm->tutorialFirstObstacleSpawned = true;
    gm->tutorialObstacle = true;
    gm->tutorialFirstDanceMovePerformed = true;
  }

  size_t Count(const std::string& tag) { return world.scene().CountWithTag(tag); }
  // Counts by component, so an enemy is found whatever its tag.
  size_t Enemies() { return world.scene().FindObjectsOfType<EnemyBehaivior>().size(); }

  // Declared first, so it is constructed before the members below and destroyed after them.
  TestWorld world;
  DanceMovesManager* dance;
  DanceMovesPanel* panel;
  GameObject* heroine;
  Animator* animator;
  PlayerScript* player;
  MyGameManager* gm;
  MainSpawner* spawner;
  InputManager* input;
};

}  // namespace groove::test
