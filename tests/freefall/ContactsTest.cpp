// The heroine's contact table in its order, the coin counter and the
// break-dance shield: its protection, its own contacts and its fade.
#include <gtest/gtest.h>

#include "boss/BossBrain.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/Platform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "freefall/BreakDanceShieldBehaivior.h"
#include "freefall/CollectCoin.h"
#include "freefall/FreefallWorld.h"

namespace groove {
namespace {

using test::FreefallWorld;

// Most tests here call the trigger handlers directly, which checks the reaction to one contact
// without depending on movement. A few run frames and let the physics find the contact.
class ContactsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    f.gm->SetEnabled(false);  // the death handling would clean up what we look at
    f.StartRun();
    Scene& s = f.world.scene();
    GameObject* audio = s.CreateObject("Audio");
    f.gm->sfx1 = audio->AddComponent<AudioSource>();
    f.gm->sfx2 = audio->AddComponent<AudioSource>();
    // Only the last of the five clips differs from the rest, so a smash that took its sound from
    // another slot would be noticed.
    f.gm->sfxClips = {AudioClip{"sfx_click"}, AudioClip{"sfx_click"}, AudioClip{"sfx_click"},
                      AudioClip{"sfx_click"}, AudioClip{"sfx_drill_hit"}};
    f.gm->rumbles = true;
    // A coin caught in the fall must use the first of these two clips, and their different names
    // show which one was played.
    f.player->coinSFX = {AudioClip{"sfx_coin"}, AudioClip{"sfx_reward_coin"}};
    boss = s.CreateObject("Boss")->AddComponent<BossBrain>();
    // The beam starts out active, so a test can see whether a contact switched it off.
    boss->beamObject = s.CreateObject("Beam");
    f.player->bossBrain = boss;
    fightsLabel = s.CreateObject("Fights")->AddComponent<Text>();
    f.player->fightsCounter = fightsLabel;
  }

  // A live thing with the given tag and a trigger collider to touch.
  Collider2D& Thing(const std::string& tag, GameObject* parent = nullptr) {
    // The collider belongs to its object in the world, so the returned reference is good only
    // while that object lives. A parent is given for a warning zone, which finds its enemy through
    // it.
    GameObject* o = f.world.Create(tag + "Thing", parent);
    o->tag = tag;
    return *o->AddComponent<BoxCollider2D>();
  }
  Collider2D& FallCoin(Vec3 at) {
    GameObject* c = f.world.scene().Instantiate(*f.spawner->Coins, at);
    // A frame of zero length runs the coin's start code and sets its speed without moving it from
    // the given place.
    f.world.Frame(0);  // Start: it rises
    return *c->GetComponent<Collider2D>();
  }
  int Vibrations() { return f.world.runtime().platform().vibrations; }

  FreefallWorld f;
  BossBrain* boss = nullptr;
  Text* fightsLabel = nullptr;
};

// One row of the contact table: the tag touched and whether the drill is on, then the expected
// outcome. A null sound means that nothing may be played.
struct DeadlyCase {
  const char* tag;
  bool drill;
  bool dead, destroyed;
  int vibrations;
  const char* sound;
};

// Joins the shared setup with the table's parameter, so every row runs in a newly built world.
class DeadlyContactTest : public ContactsTest, public ::testing::WithParamInterface<DeadlyCase> {};

TEST_P(DeadlyContactTest, ObstaclesKillUnlessTheDrillSmashesABreakableOne) {
  const DeadlyCase c = GetParam();
  f.input->drillActive = c.drill;
  Collider2D& thing = Thing(c.tag);
  // The serial is noted just before the contact. Exactly one more means the sound was played once,
  // and a repeated play would fail too.
  const unsigned serial = f.gm->sfx1->playSerial;
  f.player->OnTriggerEnter2D(thing);
  EXPECT_EQ(f.gm->dead, c.dead);
  EXPECT_EQ(thing.gameObject().IsDestroyQueued(), c.destroyed);
  EXPECT_EQ(Vibrations(), c.vibrations);
  if (c.sound) {
    EXPECT_EQ(f.gm->sfx1->playSerial, serial + 1);
    EXPECT_EQ(f.gm->sfx1->clip.name, c.sound);
  } else {
    EXPECT_EQ(f.gm->sfx1->playSerial, serial);
  }
}

// The drill helps only against the plain obstacle; the hard one kills with or without it. An
// enemy's own body does nothing here, since the battle starts from its warning zone. The untagged
// row shows that an active drill does not smash whatever it touches.
INSTANTIATE_TEST_SUITE_P(
    Table, DeadlyContactTest,
    ::testing::Values(DeadlyCase{"Obstacle", false, true, false, 0, nullptr},
                      DeadlyCase{"Obstacle", true, false, true, 1, "sfx_drill_hit"},
                      DeadlyCase{"HardObstacle", false, true, false, 0, nullptr},
                      DeadlyCase{"HardObstacle", true, true, false, 0, nullptr},
                      DeadlyCase{"Enemy", false, false, false, 0, nullptr},
                      DeadlyCase{"Coin", false, false, false, 0, nullptr},
                      DeadlyCase{"Untagged", true, false, false, 0, nullptr}));

TEST_F(ContactsTest, DrillSmashWithoutVibrationWhenItIsSwitchedOff) {
  f.gm->rumbles = false;
  f.input->drillActive = true;
  Collider2D& thing = Thing("Obstacle");
  f.player->OnTriggerEnter2D(thing);
  // The setting governs the vibration alone, so the obstacle must still be destroyed.
  EXPECT_TRUE(thing.gameObject().IsDestroyQueued());
  EXPECT_EQ(Vibrations(), 0);
}

TEST_F(ContactsTest, WarningZoneStartsABattleAgainstItsEnemy) {
  GameObject* enemy = f.world.Create("Enemy");
  enemy->tag = "Enemy";
  enemy->localPosition = {1, 2, 0};
  // The zone is a child of the enemy, and the battle must take the parent as its opponent, not the
  // zone that was touched.
  Collider2D& zone = Thing("Warning", enemy);
  GameObject* hud = f.world.Create("Hud");
  f.gm->ObjectsToShow = {hud};
  GameObject* overlay = f.world.Create("Overlay");
  overlay->SetActive(false);
  f.dance->DanceMovesGesturesPanel = overlay;
  // These values stand for the remains of an earlier battle. They are set away from what a new
  // battle needs, so the resets checked below can't pass by default.
  f.dance->chooseEstablishedOnce = true;
  f.dance->gestureMade = true;
  f.dance->currentDanceMoveGesture = 3;
  // Both directions are set, but only the vertical one is cleared when the battle begins. The
  // horizontal one must survive.
  f.input->currentGestureH = "left";
  f.input->currentGestureV = "down";
  f.heroine->localPosition = {0.5f, 3, 0};

  f.player->OnTriggerEnter2D(zone);
  EXPECT_TRUE(f.dance->danceBattleStarted);
  EXPECT_FALSE(f.dance->gestureMade);
  EXPECT_FALSE(f.dance->chooseEstablishedOnce);
  EXPECT_EQ(f.dance->currentDanceMoveGesture, 0);
  // The battle holds the world by stopping scaled time, so whatever must move during it has to use
  // real time or plain frames.
  EXPECT_EQ(f.world.runtime().time.timeScale, 0);
  EXPECT_EQ(f.dance->enemyToDestroy.get(), enemy);
  EXPECT_EQ(f.input->danceModeGestureH, "None");
  EXPECT_EQ(f.input->danceModeGestureV, "None");
  EXPECT_EQ(f.input->currentGestureV, "None");
  EXPECT_EQ(f.input->currentGestureH, "left") << "kept";
  EXPECT_FALSE(hud->activeSelf());
  EXPECT_TRUE(overlay->activeSelf());
  // The reward coin's start is taken from the enemy and the stored heroine position from her own
  // object. Different coordinates keep a mix-up from passing.
  EXPECT_EQ(f.dance->coinStartPosition, (Vec3{1, 2, 0}));
  EXPECT_EQ(f.input->currentZephPosition, (Vec3{0.5f, 3, 0}));
  EXPECT_EQ(f.player->fights, 1);
  EXPECT_EQ(fightsLabel->text, "1");
  EXPECT_FALSE(f.gm->dead);
}

TEST_F(ContactsTest, FallCoinStopsFliesWithASoundAndIsCountedAtTheIcon) {
  GameObject* icon = f.world.Create("CoinIcon");
  icon->localPosition = {2, 5, 0};
  auto* counter = icon->AddComponent<CollectCoin>();
  // Starting from 7 shows that the counter adds to what it holds and then writes the new total to
  // the label.
  counter->coins = 7;
  counter->coinsInfo = f.world.Create("CoinsLabel")->AddComponent<Text>();
  icon->AddComponent<BoxCollider2D>();

  Collider2D& coin = FallCoin({0, 3, 0});
  auto* fall = coin.gameObject().GetComponent<SpawningCoin>();
  // The coin must be moving first, or the zero speed after the contact would prove nothing.
  ASSERT_EQ(fall->rb->velocity, (Vec2{0, 5}));
  const unsigned serial = f.gm->sfx2->playSerial;
  f.player->OnTriggerEnter2D(coin);
  EXPECT_EQ(fall->rb->velocity, (Vec2{0, 0}));
  EXPECT_TRUE(fall->collected);
  EXPECT_EQ(f.gm->sfx2->playSerial, serial + 1);
  EXPECT_EQ(f.gm->sfx2->clip.name, "sfx_coin");

  // The reference turns empty once the object is destroyed, which a plain pointer could not show.
  // The loop also ends after ten frames, so a coin that never arrives fails the test instead of
  // hanging it.
  Ref<GameObject> flying = &coin.gameObject();
  for (int i = 0; i < 10 && flying; ++i) f.world.Frame();
  EXPECT_FALSE(flying) << "the counter took it";
  EXPECT_EQ(counter->coins, 8);
  EXPECT_EQ(counter->coinsInfo->text, "8");
}

TEST_F(ContactsTest, CounterTakesRewardCoinsButNotFallCoinsNobodyCaught) {
  GameObject* icon = f.world.Create("CoinIcon");
  auto* counter = icon->AddComponent<CollectCoin>();
  // This coin has the tag but no falling-coin component, so nothing has to mark it as collected
  // first. The loose one has that component and is still unmarked, which is why the counter must
  // leave it alone.
  Collider2D& reward = Thing("Coin");
  Collider2D& loose = FallCoin({0, -3, 0});
  Collider2D& enemy = Thing("Enemy");
  counter->OnTriggerEnter2D(reward);
  counter->OnTriggerEnter2D(loose);
  counter->OnTriggerEnter2D(enemy);
  EXPECT_EQ(counter->coins, 1);
  EXPECT_TRUE(reward.gameObject().IsDestroyQueued());
  EXPECT_FALSE(loose.gameObject().IsDestroyQueued()) << "it rose through the icon uncaught";
  EXPECT_FALSE(enemy.gameObject().IsDestroyQueued());
}

TEST_F(ContactsTest, BossBeamKillsAndEndsTheBossBattle) {
  // The battle is marked as running, so the handler has something to end: the contact must switch
  // off the beam and finish the battle as well as kill.
  f.dance->bossDanceBattleFinished = false;
  f.player->OnTriggerEnter2D(Thing("BossAttack"));
  EXPECT_TRUE(f.gm->dead);
  EXPECT_FALSE(boss->beamObject->activeSelf());
  EXPECT_TRUE(f.dance->bossDanceBattleFinished);
  EXPECT_EQ(f.gm->currentBGMState, MyGameManager::BGMState::FadingOut);
}

TEST_F(ContactsTest, AnimationEventsOfTheHeroine) {
  f.player->fights = 4;
  f.player->StartGame();
  EXPECT_TRUE(f.gm->gameStarted);
  EXPECT_EQ(f.player->fights, 0);
  EXPECT_EQ(fightsLabel->text, "0");

  // The fast and slow events choose which falling state the heroine returns to. The current dance
  // move decides whether she returns at all: with move 2 she stays in her state, with move 0 she
  // falls again.
  f.player->ImfastAnimation();
  f.player->ReturnToFallingPosition();
  EXPECT_EQ(f.animator->CurrentStateName(), "Falling Fast");
  f.player->ImSlowAnimation();
  f.dance->currentDanceMove = 2;
  // Puts the animator in a state that is neither of the falling ones, so an unwanted return would
  // be visible.
  f.animator->Play("Idle");
  f.player->ReturnToFallingPosition();
  EXPECT_EQ(f.animator->CurrentStateName(), "Idle") << "other moves: nothing";
  f.dance->currentDanceMove = 0;
  f.player->ReturnToFallingPosition();
  EXPECT_EQ(f.animator->CurrentStateName(), "Falling Normal");

  GameObject* won = f.world.Create("YouWon");
  won->SetActive(false);
  f.dance->youWonPanel = won;
  f.player->EnableYouWinPanel();
  EXPECT_TRUE(won->activeSelf());
  GameObject* hint = f.world.Create("Hint");
  // The empty entry checks that a gap in the list of elements to hide is skipped.
  f.dance->UItoHide = {hint, nullptr};
  f.dance->currentAnimationState = DanceMovesManager::ZephAnimationStates::Posing;
  f.player->FinalPoseTrigger();
  EXPECT_EQ(f.dance->currentAnimationState, DanceMovesManager::ZephAnimationStates::Posing)
      << "a middle gesture's pose: the battle goes on";
  EXPECT_TRUE(hint->activeSelf());
  // The same event is fired twice and only this flag differs, so the win alone must bring the
  // final pose and hide the hint.
  f.dance->win = true;
  f.player->FinalPoseTrigger();
  EXPECT_EQ(f.dance->currentAnimationState, DanceMovesManager::ZephAnimationStates::FinalPose);
  EXPECT_FALSE(hint->activeSelf());
}

class ShieldTest : public ContactsTest {
 protected:
  void SetUp() override {
    ContactsTest::SetUp();
    shieldObject = f.world.Create("Shield", f.heroine);
    // The object is switched off before the shield component is added, so the shield does not
    // start until it is raised, when all the references below are in place.
    shieldObject->SetActive(false);
    shield = shieldObject->AddComponent<BreakDanceShieldBehaivior>();
    shield->danceMovesManager = f.dance;
    shield->gameManager = f.gm;
    shield->playerScript = f.player;
    shield->spriteRenderer = shieldObject->AddComponent<SpriteRenderer>();
    shieldObject->AddComponent<CircleCollider2D>()->radius = 1.3f;
  }
  // Two things make up a raised shield: the flag, which makes the heroine ignore contacts, and the
  // active object, which runs the shield's own contacts and its timer. Anything that affects the
  // duration must be set before this call.
  void Raise() {
    f.player->protectedByBreakDanceShield = true;
    shieldObject->SetActive(true);
  }
  GameObject* shieldObject = nullptr;
  BreakDanceShieldBehaivior* shield = nullptr;
};

TEST_F(ShieldTest, HeroineIgnoresEveryContactWhileTheShieldIsUp) {
  Raise();
  GameObject* enemy = f.world.Create("Enemy");
  // Without the shield these contacts would kill her, switch off the beam or start a battle that
  // stops time. The checks below cover each of those effects.
  for (Collider2D* c :
       {&Thing("HardObstacle"), &Thing("BossAttack"), &Thing("Obstacle"), &Thing("Warning", enemy)})
    f.player->OnTriggerEnter2D(*c);
  EXPECT_FALSE(f.gm->dead);
  EXPECT_FALSE(f.dance->danceBattleStarted);
  EXPECT_TRUE(boss->beamObject->activeSelf());
  EXPECT_EQ(f.world.runtime().time.timeScale, 1);
}

TEST_F(ShieldTest, ShieldSmashesEnemiesAndObstaclesAndGathersCoinsSilently) {
  Raise();
  Collider2D& enemy = Thing("Enemy");
  Collider2D& obstacle = Thing("Obstacle");
  Collider2D& hard = Thing("HardObstacle");
  Collider2D& coin = FallCoin({3, 0, 0});
  // Taken before both handlers run, so neither the shield's contact nor the heroine's may play the
  // pickup sound.
  const unsigned serial = f.gm->sfx2->playSerial;
  for (Collider2D* c : {&enemy, &obstacle, &hard, &coin}) shield->OnTriggerEnter2D(*c);
  f.player->OnTriggerEnter2D(coin);  // she touches it too, but is shielded
  EXPECT_TRUE(enemy.gameObject().IsDestroyQueued());
  EXPECT_TRUE(obstacle.gameObject().IsDestroyQueued());
  // The shield breaks what the drill can break, and enemies as well, but a hard obstacle survives
  // it.
  EXPECT_FALSE(hard.gameObject().IsDestroyQueued());
  auto* fall = coin.gameObject().GetComponent<SpawningCoin>();
  EXPECT_TRUE(fall->collected);
  EXPECT_EQ(fall->rb->velocity, (Vec2{0, 0}));
  EXPECT_EQ(f.gm->sfx2->playSerial, serial) << "no pickup sound through the shield";
}

TEST_F(ShieldTest, ShieldCatchesARisingCoinThroughPhysics) {
  Raise();
  Collider2D& coin = FallCoin({0, 1.3f, 0});  // just below the shield's reach
  // No handler is called here. Rising at 5 units a second, the coin covers about 0.4 units in five
  // frames, and the physics step must report the contact.
  f.world.Frames(5);
  EXPECT_TRUE(coin.gameObject().GetComponent<SpawningCoin>()->collected);
}

// What changes with the kind of move: how long the shield lasts, and the value both speeds must
// have once it is down.
struct ShieldCase {
  bool secret;
  float duration;
  float speedAfter;
};

class ShieldFadeTest : public ShieldTest, public ::testing::WithParamInterface<ShieldCase> {};

TEST_P(ShieldFadeTest, FadesOverItsLastTwoSecondsThenLowersItself) {
  const ShieldCase c = GetParam();
  // This must come before the shield is raised, because the duration is already checked right
  // after raising, before any frame has run.
  f.dance->usingSecretDanceMove = c.secret;
  // Both speeds start above the ceiling of 15, so a shield that lowers them can be told from one
  // that leaves them alone.
  f.gm->currentSpeedDifficulty = 20;
  f.gm->currentParallaxSpeed = 20;
  Raise();
  EXPECT_EQ(shield->durationTime, c.duration);
  EXPECT_EQ(shield->spriteRenderer->color, (Color{1, 1, 1, 0.5f}));
  // A shield of 5 s starts to fade after 3 s, or 180 frames, and one of 8 s after 6 s, or 360
  // frames. The checks look one frame before this point and one frame after it.
  const int fadeStart = static_cast<int>((c.duration - 2) * 60);  // frames before the fade
  f.world.Frames(fadeStart - 1);
  EXPECT_FLOAT_EQ(shield->color.a, 0.5f) << "not fading yet";
  f.world.Frames(2);
  EXPECT_LT(shield->color.a, 0.5f);
  f.world.Frames(50);
  // Going from 0.5 to nothing in about 50 frames takes roughly 0.01 a frame, so the shield is
  // invisible well before its two seconds are over.
  EXPECT_NEAR(shield->color.a, 0, 1e-5) << "transparent 50 frames into the fade";
  f.world.Frames(40);
  // An exact zero is expected after 40 more frames, so the fade must stop there and not run on
  // into negative values.
  EXPECT_EQ(shield->color.a, 0) << "and stays so";
  EXPECT_EQ(shield->spriteRenderer->color.a, 0);
  // By now 271 frames have passed for the short shield and 451 for the long one, about half a
  // second before their ends. The heroine is still protected although the shield can no longer be
  // seen.
  EXPECT_TRUE(f.player->protectedByBreakDanceShield);
  while (shieldObject->activeSelf() && f.world.runtime().time.frameCount < 2000) f.world.Frame();
  // The loop above ends when the shield switches off its own object, or at frame 2000 if it never
  // does. Lowering must also clear the heroine's flag, or she would stay immune without a shield.
  EXPECT_FALSE(f.player->protectedByBreakDanceShield);
  EXPECT_EQ(f.gm->currentSpeedDifficulty, c.speedAfter);
  EXPECT_EQ(f.gm->currentParallaxSpeed, c.speedAfter);
}

// The secret move's dash (speed 20) ends at the run's ceiling of 15.
INSTANTIATE_TEST_SUITE_P(Moves, ShieldFadeTest,
                         ::testing::Values(ShieldCase{false, 5, 20}, ShieldCase{true, 8, 15}));

}  // namespace
}  // namespace groove
