// A game scene built in code with just what the run flow talks to: the game
// manager, the data and ad managers, the coin counter, the dance and spawner
// state, the heroine, the panels and the menu and HUD groups. The manager's
// object wakes only on Wake(), so a test can put a saved file in place first.
#pragma once

#include <string>
#include <vector>

#include "boss/BossBrain.h"
#include "dance/DanceMovesManager.h"
#include "dance/DanceMovesPanel.h"
#include "economy/MediationAdsManager.h"
#include "economy/PurchaseManager.h"
#include "engine/anim/Animator.h"
#include "engine/platform/LocalAdSdk.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "freefall/CollectCoin.h"
#include "freefall/InputManager.h"
#include "freefall/MainSpawner.h"
#include "freefall/PlayerScript.h"
#include "run/MyGameManager.h"
#include "run/PlayerDataManager.h"
#include "run/SavedGame.h"
#include "support/TestWorld.h"

namespace groove::test {

// Builds the scene in its constructor, then drives it through short steps. The constructor makes
// the UI, dance, spawner, boss and heroine objects first, then the managers on an object that is
// switched off, and last joins them with raw pointers, in both directions where two parts call
// each other. Wake() switches that object on once the wiring is complete, and GetReady(),
// StartRun() and Die() then carry the game from the menu to the end of a run. The file helpers go
// through the same world's storage, under the data manager's own file name, so a test can plant a
// save before Wake() and read one back later.
class RunRig {
 public:
  // Controllers with the state names the run flow plays.
  static std::string Fixture(const std::string& name) {
    // GROOVE_TEST_DIR has to be a string literal defined by the build.
    // Fixture("icon.controller.json") gives that folder followed by
    // "/fixtures/run/icon.controller.json".
    return std::string(GROOVE_TEST_DIR) + "/fixtures/run/" + name;
  }

  RunRig() {
    GameObject* ui = world.Create("UI");
    menu = world.Create("Menu", ui);
    hud = world.Create("HUD", ui);
    // The menu stays on and the HUD starts off, the state before a run. ObjectsToHide and
    // ObjectsToShow below name these same two objects, so a test can see them change places.
    hud->SetActive(false);
    gameOver = Panel("GameOver", ui);
    breakTime = Panel("BreakTime", ui);
    announcements = Panel("Announcements", ui);
    reWatchButton = Panel("ReWatchButton", menu);
    newLesson = Panel("NewLesson", ui);
    GameObject* icon = world.Create("GameOverIcon", gameOver);
    iconAnimator = icon->AddComponent<Animator>();
    iconAnimator->controller = Fixture("icon.controller.json");
    timeInfo = world.Create("TimeInfo", hud)->AddComponent<Text>();
    iterationScore = world.Create("IterationScore", gameOver)->AddComponent<Text>();
    GameObject* coinIcon = world.Create("CoinIcon", hud);
    coinIcon->localPosition = {-2.5f, 5.5f, 0};
    coins = coinIcon->AddComponent<CollectCoin>();
    coins->coinsInfo = world.Create("CoinsInfo", hud)->AddComponent<Text>();
    // Both vectors are filled in the same pass, so index i names a matching pair: buyButtons[2]
    // sits on "Buy2" and learned[2] is "Learned2". The buttons start on and the messages start
    // off.
    for (int i = 0; i < 4; ++i) {
      buyButtons.push_back(world.Create("Buy" + std::to_string(i), menu)->AddComponent<Button>());
      learned.push_back(Panel("Learned" + std::to_string(i), menu));
    }
    removeAds = world.Create("RemoveAds", menu);

    GameObject* dance = world.Create("DanceMoves");
    danceMoves = dance->AddComponent<DanceMovesManager>();
    danceMoves->message = Panel("DanceMessage", dance);
    panel = dance->AddComponent<DanceMovesPanel>();
    GameObject* spawnerObj = world.Create("Spawner");
    spawner = spawnerObj->AddComponent<MainSpawner>();
    spawner->newObstacleWarning = Panel("Warning", spawnerObj);
    spawner->newObstacleWarningLeft = Panel("WarningLeft", spawnerObj);
    spawner->newObstacleWarningRight = Panel("WarningRight", spawnerObj);
    bossBrain = world.Create("Boss")->AddComponent<BossBrain>();
    upperBoss = Panel("UpperBoss", nullptr);
    middleBoss = Panel("MiddleBoss", nullptr);
    lowerBoss = Panel("LowerBoss", nullptr);
    GameObject* bossBar = Panel("BossHP", hud);
    // The slider goes on an object that Panel() has already switched off, unlike the two bars
    // below, whose own objects are on under the HUD.
    bossHP = bossBar->AddComponent<Slider>();
    purchaseBar = world.Create("PurchaseBar", hud)->AddComponent<Slider>();
    bossBar2 = world.Create("BossBar", hud)->AddComponent<Slider>();

    heroine = world.Create("Heroine");
    heroine->tag = "Player";
    heroineAnimator = heroine->AddComponent<Animator>();
    heroineAnimator->controller = Fixture("heroine.controller.json");
    player = heroine->AddComponent<PlayerScript>();
    planeAnimator = world.Create("Plane")->AddComponent<Animator>();
    planeAnimator->controller = Fixture("state.controller.json");
    handAnimator = world.Create("TutorialHand")->AddComponent<Animator>();
    handAnimator->controller = Fixture("state.controller.json");
    GameObject* inputObj = world.Create("Input");
    input = inputObj->AddComponent<InputManager>();
    // The heroine is one object known under several names: nubi here, zephTransform in the game
    // manager, and the owner of the player script and heroineAnimator. Moving her in a test moves
    // what each of them sees.
    input->nubi = heroine;
    purchase = world.Create("Purchase")->AddComponent<PurchaseManager>();
    purchase->removeAdsButton = removeAds;

    managers = world.Create("GameManager");
    // This has to come before the three AddComponent calls. On an active object the managers could
    // wake at once, with the references below still unset.
    managers->SetActive(false);  // wakes in Wake()
    gm = managers->AddComponent<MyGameManager>();
    data = managers->AddComponent<PlayerDataManager>();
    ads = managers->AddComponent<MediationAdsManager>();
    data->coinCollector = coins;
    data->gameManager = gm;
    data->danceMovesManager = danceMoves;
    ads->gameManager = gm;
    ads->playerDataManager = data;
    ads->purchaseManager = purchase;
    // The player script and the input were created before the manager existed, so their way back
    // to it can be set no earlier than here.
    player->gameManager = gm;
    input->gameManager = gm;

    gm->ObjectsToHide = {menu};
    gm->ObjectsToShow = {hud};
    gm->gameOver = gameOver;
    gm->breakTime = breakTime;
    gm->announcementsPanel = announcements;
    gm->reWatchButtonContainer = reWatchButton;
    gm->readyForNextLesson = newLesson;
    gm->gameOverIconAnimator = iconAnimator;
    gm->playerAnimator = heroineAnimator;
    gm->planeAnimator = planeAnimator;
    gm->tutorialHandAnimator = handAnimator;
    gm->timeInfo = timeInfo;
    gm->iterationScore = iterationScore;
    gm->coinIconTranform = coinIcon;
    gm->zephTransform = heroine;
    // Appended in index order, so the manager's lists line up with buyButtons and learned.
    for (Button* b : buyButtons) gm->danceMovesPurchaseButtons.push_back(b);
    for (GameObject* o : learned) gm->learnedMessages.push_back(o);
    gm->upperBoss = upperBoss;
    gm->middleBoss = middleBoss;
    gm->lowerBoss = lowerBoss;
    gm->BossHP = bossHP;
    gm->purchaseProgress = purchaseBar;
    gm->bossProgress = bossBar2;
    gm->spawner = spawner;
    gm->inputManager = input;
    gm->danceMovesPanel = panel;
    gm->danceMovesManager = danceMoves;
    gm->bossBrain = bossBrain;
    gm->adManager = ads;
    gm->playerDataManager = data;
    gm->coinsAmountScript = coins;
    gm->purchaseManager = purchase;
    gm->playerScript = player;
    // The lesson names sit at indexes 1 to 4, while buyButtons and learned run from 0 to 3. Mind
    // the shift when comparing them by index.
    gm->storeDMLabels = {"", "Basic lesson", "Fox lesson", "Break lesson", "Secret lesson"};
    gm->currentSpeedDifficulty = 6;
    gm->currentParallaxSpeed = 4;
  }

  // Creation of the manager's object, then its first frame.
  void Wake() {
    managers->SetActive(true);
    world.Frame();
  }

  // Goes through the encoder, so it writes well-formed files. For damaged or foreign bytes, hand
  // them to WriteFile() directly.
  void WriteSave(const SavedGame& g) { WriteFile(g.ToBytes()); }
  void WriteFile(const std::vector<uint8_t>& bytes) {
    // ASSERT_TRUE returns from this helper alone. The test is marked as failed but its body goes
    // on, so later failures may merely follow from this one.
    ASSERT_TRUE(world.runtime().files.WriteAtomic(PlayerDataManager::kFileName, bytes));
  }
  bool ReadFile(const std::string& name, std::vector<uint8_t>& out) {
    return world.runtime().files.Read(name, out);
  }
  // Uses EXPECT because ASSERT needs a function that returns void. After a failed read or decode
  // the caller still gets a default record, so look at the first failure reported, not at the
  // field comparisons after it.
  SavedGame ReadSave() {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(ReadFile(PlayerDataManager::kFileName, bytes));
    auto g = SavedGame::FromBytes(bytes);
    EXPECT_TRUE(g.IsOk()) << (g.IsOk() ? "" : g.Error());
    return g.IsOk() ? g.Value() : SavedGame{};
  }

  // The basic move picked in the selection panel: the heroine gets ready.
  void GetReady() {
    // These fields stand in for the player's choice in the panel and must be set before
    // GetReadyToStart() runs. Whatever a test put into them earlier is overwritten, so a test that
    // needs another move or boss time should set its own values and call GetReadyToStart() itself.
    panel->danceMoveIDSlot1 = 0;
    panel->isSlot1Used = true;
    gm->currentStoryReward = 0;
    gm->timeForBossBattle = 35;  // the basic move's boss time
    gm->GetReadyToStart();
  }
  // From the menu into a running fall, the way the heroine's jump does it.
  void StartRun() {
    // Resets the slot, the story reward and the boss time to the basic move's. A test that wants a
    // different boss time in the run has to set it after StartRun(), not before.
    GetReady();
    player->StartGame();
    world.Frame();
  }
  // The heroine dies; the next frame ends the run.
  void Die() {
    gm->dead = true;
    world.Frame();
  }
  // Counts lines, not occurrences: a line holding the text twice adds one. The search takes in
  // everything the log holds, so to check a single step compare the counts before and after it.
  int LogCount(const std::string& text) {
    int n = 0;
    for (const auto& line : world.runtime().log.Lines())
      if (line.find(text) != std::string::npos) ++n;
    return n;
  }

  // Declared first, so it is built before the other members and destroyed after them. The pointers
  // below lead into its objects and must not outlive the rig. They have no initial value of their
  // own, so a newly added one has to be assigned in the constructor.
  TestWorld world;
  GameObject *menu, *hud, *gameOver, *breakTime, *announcements, *reWatchButton, *newLesson;
  GameObject *removeAds, *upperBoss, *middleBoss, *lowerBoss, *heroine, *managers;
  std::vector<Button*> buyButtons;
  std::vector<GameObject*> learned;
  Animator *iconAnimator, *heroineAnimator, *planeAnimator, *handAnimator;
  Text *timeInfo, *iterationScore;
  Slider *bossHP, *purchaseBar, *bossBar2;
  CollectCoin* coins;
  DanceMovesManager* danceMoves;
  DanceMovesPanel* panel;
  MainSpawner* spawner;
  BossBrain* bossBrain;
  PlayerScript* player;
  InputManager* input;
  PurchaseManager* purchase;
  MyGameManager* gm;
  PlayerDataManager* data;
  MediationAdsManager* ads;

 private:
  // For objects that start hidden. The parent may be nullptr, as the three boss figures pass.
  // Components added to the result afterwards land on an inactive object.
  GameObject* Panel(const std::string& name, GameObject* parent) {
    GameObject* o = world.Create(name, parent);
    o->SetActive(false);
    return o;
  }
};

}  // namespace groove::test
