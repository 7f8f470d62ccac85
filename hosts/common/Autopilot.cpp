// The autopilot's decisions: menus by taps, the fall by one dragging finger
// (and a flick down for the drill), dance battles by swiping the shown word.
#include "hosts/common/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>

#include "boss/BossBrain.h"
#include "dance/DanceMovesManager.h"
#include "dance/DanceMovesPanel.h"
#include "economy/ClassPurchaseManager.h"
#include "economy/StoresUIManagement.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UISystem.h"
#include "freefall/CollectCoin.h"
#include "freefall/InputManager.h"
#include "freefall/MainSpawner.h"
#include "freefall/PlayerScript.h"
#include "hosts/common/FieldPath.h"
#include "run/MyGameManager.h"

namespace groove::host {

namespace {

// How the autopilot plays: its own habits, not the game's design.
constexpr float kGripHeight = 0.4f;        // of the screen, where the steering finger rests
constexpr float kFingerStep = 90;          // most pixels the finger travels in a frame
constexpr float kEdge = 24;                // pixels kept from the screen's sides
constexpr float kCandidateStep = 0.05f;    // world units between places considered
constexpr float kMargin = 0.2f;            // world units kept clear beside a hazard
constexpr float kLookBelow = 10;           // world units below her that matter
constexpr float kDrillGap = 1.2f;          // a breakable thing this close below: dive
constexpr float kSwipePixels = 420;        // a dance swipe's length
constexpr int kSwipeSteps = 4;             // its moved frames
constexpr int kRetrySwipeFrames = 24;      // a word still shown this long after a swipe: again
constexpr int kFlickPause = 20;            // frames between two flicks down
constexpr int kWordSettleFrames = 2;       // a new gesture's word is read this long after it comes
constexpr int kStoryTapFrames = 45;        // between taps through the story
constexpr float kBeamHalfWidth = 1.1f;     // world units kept clear of the boss's aim
constexpr int kPanelPause = 30;            // frames to read a panel before tapping it
constexpr int64_t kStuckFrames = 60 * 60;  // a minute with nothing moving on is a failure

bool Contains(const std::string& text, const char* word) {
  std::string lower = text;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower.find(word) != std::string::npos;
}

std::string Escape(const std::string& s) {
  return Json(s).dump();
}

}  // namespace

Autopilot::Autopilot(Runtime& runtime, std::ostream& out, std::ostream& err)
    : runtime_(runtime), out_(out), err_(err) {}

void Autopilot::OnLogLine(std::string_view line) {
  // The game reports its own trouble in the log; these words mark it.
  const std::string text(line);
  if (Contains(text, "could not") || Contains(text, "cannot") || Contains(text, "failed") ||
      Contains(text, "missing") || Contains(text, "exception")) {
    ++errorLines_;
    err_ << "error: the game logged: " << line << "\n";
  }
}

void Autopilot::FindObjects() {
  scene_ = runtime_.scene();
  gm_ = nullptr;
  dance_ = nullptr;
  bossBrain_ = nullptr;
  heroine_ = gestureWord_ = menu_ = startButton_ = selectionPanel_ = gameOver_ = retryButton_ =
      newLesson_ = learnLater_ = nullptr;
  announcements_ = announcementsOk_ = nullptr;
  learnNow_ = mainMenuButton_ = storeButton_ = detailsPanel_ = detailsClose_ = buyButton_ = nullptr;
  ownedKnown_ = false;
  storeEntries_.clear();
  moveButtons_.clear();
  consentButtons_.clear();
  if (!scene_) return;
  auto find = [&](const char* name) -> GameObject* {
    try {
      return FieldPath::FindObject(runtime_, name);
    } catch (const FieldPathError&) {
      return nullptr;
    }
  };
  gm_ = scene_->FindObjectOfType<MyGameManager>();
  if (gm_) {
    dance_ = gm_->danceMovesManager.get();
    bossBrain_ = gm_->bossBrain.get();
    if (gm_->playerScript) heroine_ = &gm_->playerScript->gameObject();
    gameOver_ = gm_->gameOver.get();
    newLesson_ = gm_->readyForNextLesson.get();
    selectionPanel_ = gm_->danceMoveSelectionPanel.get();
  }
  gestureWord_ = find("GestureWord");
  menu_ = find("Menu");
  startButton_ = find("StartButton");
  retryButton_ = find("RetryButton");
  learnLater_ = find("LearnLaterButton");
  announcementsOk_ = find("AnnouncementsOk");
  learnNow_ = find("LearnNowButton");
  mainMenuButton_ = find("MainMenuButton");
  storeButton_ = find("StoreButton");
  detailsPanel_ = find("DetailsPanel");
  detailsClose_ = find("DetailsClose");
  buyButton_ = find("BuyButton");
  for (const char* name : {"StoreEntryFox", "StoreEntryBreak", "StoreEntrySecret"})
    if (GameObject* b = find(name)) storeEntries_.push_back(b);
  if (gm_) announcements_ = gm_->announcementsPanel.get();
  for (const char* name : {"DanceMoveSecret", "DanceMoveBreak", "DanceMoveFox", "DanceMoveBasic"})
    if (GameObject* b = find(name)) moveButtons_.push_back(b);
  // The consent scene: the policy, its confirmation, the terms, theirs; the
  // player accepts each.
  for (const char* name :
       {"ConfirmTermsButton", "AcceptTermsButton", "ConfirmPrivacyButton", "AcceptPrivacyButton"})
    if (GameObject* b = find(name)) consentButtons_.push_back(b);
}

bool Autopilot::Active(const Ref<GameObject>& go) const {
  return go && go->activeInHierarchy();
}

Vec2 Autopilot::ButtonCentre(GameObject& go) const {
  Vec2 min, max;
  if (!UISystem::ScreenRect(go, min, max)) return {-1, -1};
  return (min + max) * 0.5f;
}

void Autopilot::PlanTap(Vec2 at) {
  if (down_) plan_.push_back({TouchPhase::Ended, at_});
  plan_.push_back({TouchPhase::Began, at});
  plan_.push_back({TouchPhase::Ended, at});
}

void Autopilot::PlanSwipe(Vec2 from, Vec2 to, int steps) {
  if (down_) plan_.push_back({TouchPhase::Ended, at_});
  plan_.push_back({TouchPhase::Began, from});
  for (int i = 1; i <= steps; ++i)
    plan_.push_back({TouchPhase::Moved, from + (to - from) * (static_cast<float>(i) / steps)});
  plan_.push_back({TouchPhase::Ended, to});
}

void Autopilot::Release() {
  if (down_) plan_.push_back({TouchPhase::Ended, at_});
}

bool Autopilot::TapIfShown(const Ref<GameObject>& button) {
  if (!Active(button)) return false;
  if (const Button* b = button->GetComponent<Button>())
    if (!b->interactable || !b->enabled()) return false;
  Vec2 c = ButtonCentre(*button);
  if (c.x < 0) return false;
  PlanTap(c);
  return true;
}

void Autopilot::GatherHazards(Vec2& heroMin, Vec2& heroMax) {
  hazards_.clear();
  heroMin = heroMax = heroine_ ? heroine_->position().xy() : Vec2{};
  for (const Collider2D* c : scene_->colliders) {
    if (!c->IsActiveAndEnabled()) continue;
    const GameObject& go = c->gameObject();
    Vec2 min, max;
    c->Bounds(min, max);
    if (&go == heroine_.get()) {
      heroMin = min;
      heroMax = max;
      continue;
    }
    const std::string& tag = go.tag;
    Hazard h{Hazard::Kind::Hard, min, max, "hard obstacle"};
    if (tag == "HardObstacle" || tag == "BossAttack") {
      h.kind = Hazard::Kind::Hard;
      if (tag == "BossAttack") h.cause = "boss attack";
    } else if (tag == "Obstacle") {
      h.kind = Hazard::Kind::Soft;
      h.cause = "obstacle";
    } else if (tag == "Warning")
      h.kind = Hazard::Kind::Battle;
    else if (tag == "Coin2")
      h.kind = Hazard::Kind::Coin;
    else
      continue;
    hazards_.push_back(h);
  }
  // The boss aims where she was when its beam began and slides there: keep
  // out of the column below its head from the aim to the end of the shot.
  if (bossBrain_ && Active(gm_->upperBoss)) {
    using Phase = BossBrain::BeamAttackPhase;
    Phase p = bossBrain_->beamAttackPhase;
    if (p == Phase::Start || p == Phase::Move || p == Phase::Shoot) {
      float x = gm_->upperBoss->position().x;
      hazards_.push_back(Hazard{Hazard::Kind::Hard, Vec2{x - kBeamHalfWidth, -100},
                                Vec2{x + kBeamHalfWidth, 100}, "boss attack"});
    }
  }
}

float Autopilot::ChooseX(Vec2 heroMin, Vec2 heroMax, bool& drill) const {
  const float heroX = (heroMin.x + heroMax.x) * 0.5f;
  const float half = (heroMax.x - heroMin.x) * 0.5f;
  float limit = 2;
  if (const Camera* cam = scene_->mainCamera) limit = cam->orthographicSize * cam->aspect() - 1;
  const bool drillPossible = gm_->spawner && !gm_->spawner->startBossBattlePossible;
  float bestX = heroX, bestCost = 1e30f;
  for (float x = -limit; x <= limit + 1e-4f; x += kCandidateStep) {
    float cost = 0.05f * std::fabs(x - heroX);
    for (const Hazard& h : hazards_) {
      if (h.min.y > heroMax.y) continue;  // gone past her
      float gap = heroMin.y - h.max.y;
      if (gap > kLookBelow) continue;
      float urgency = 1.f / (std::max(gap, 0.f) + 0.5f);
      bool overlap = x + half + kMargin > h.min.x && x - half - kMargin < h.max.x;
      if (!overlap) continue;
      switch (h.kind) {
        case Hazard::Kind::Hard:
          cost += 100 * urgency;
          break;
        case Hazard::Kind::Soft:
          cost += (drillPossible ? 2.f : 100.f) * urgency;
          break;
        case Hazard::Kind::Battle:
          cost -= 4 * urgency;
          break;
        case Hazard::Kind::Coin:
          cost -= 1 * urgency;
          break;
      }
    }
    if (cost < bestCost) {
      bestCost = cost;
      bestX = x;
    }
  }
  drill = false;
  // The drill lesson waits for a flick down while its obstacle comes, as its hand shows.
  if (!gm_->tutorialCompleted && gm_->tutorialPhase == 1 && gm_->tutorialObstacle &&
      runtime_.time.timeScale <= gm_->defaultTimeScale + 1e-3f)
    drill = true;
  if (drillPossible && runtime_.time.timeScale <= gm_->defaultTimeScale + 1e-3f)
    for (const Hazard& h : hazards_)
      if (h.kind == Hazard::Kind::Soft && h.min.y <= heroMax.y && heroMin.y - h.max.y < kDrillGap &&
          bestX + half > h.min.x && bestX - half < h.max.x)
        drill = true;
  return bestX;
}

void Autopilot::Steer() {
  const Input& in = runtime_.input;
  const float w = static_cast<float>(in.screenWidth()), hgt = static_cast<float>(in.screenHeight());
  Vec2 heroMin, heroMax;
  GatherHazards(heroMin, heroMax);
  lastHeroMin_ = heroMin;
  lastHeroMax_ = heroMax;
  bool drill = false;
  float x = ChooseX(heroMin, heroMax, drill);
  if (flickWait_ > 0) {
    --flickWait_;
    drill = false;
  }
  float heroX = heroine_->position().x;
  if (!down_) {
    Vec2 at{w * 0.5f, hgt * kGripHeight};
    plan_.push_back({TouchPhase::Began, at});
    grip_ = at;
    gripHeroX_ = heroX;
    return;
  }
  // A flick down that the fall reads as a dive: well past its per-frame threshold.
  if (drill) {
    float flick = static_cast<float>(in.screenHeight() / 426 * 6) * 2.5f + 8;
    if (at_.y - flick < hgt * 0.1f) {
      Release();
      return;
    }
    plan_.push_back({TouchPhase::Moved, {at_.x, at_.y - flick}});
    flickWait_ = kFlickPause;
    return;
  }
  float speed = 1;
  if (gm_->inputManager) speed = gm_->inputManager->movementSpeed;
  float ppu = scene_->mainCamera ? scene_->mainCamera->PixelsPerUnit() : 160.f;
  float want = grip_.x + (x - gripHeroX_) / std::max(speed, 0.01f) * ppu;
  if (want < kEdge || want > w - kEdge) {
    Release();  // out of reach from this grip: lift and take a new one
    return;
  }
  float step = std::clamp(want - at_.x, -kFingerStep, kFingerStep);
  if (std::fabs(step) < 0.5f) {
    plan_.push_back({TouchPhase::Stationary, at_});
  } else {
    plan_.push_back({TouchPhase::Moved, {at_.x + step, at_.y}});
  }
}

int Autopilot::Coins() const {
  return gm_ && gm_->coinsAmountScript ? gm_->coinsAmountScript->coins : 0;
}

unsigned Autopilot::OwnedMoves() const {
  unsigned mask = 0;
  if (!dance_) return mask;
  const std::vector<bool>& owned = dance_->danceMovesAquired;
  for (size_t i = 0; i < owned.size() && i < 32; ++i)
    if (owned[i]) mask |= 1u << i;
  return mask;
}

void Autopilot::NoteBought(unsigned moves, int coinsBefore) {
  for (int id = 0; id < 32; ++id) {
    if (!(moves & (1u << id))) continue;
    ++purchases_;
    int price = -1;
    for (const auto& entry : storeEntries_)
      if (const auto* move = entry->GetComponent<ClassPurchaseManager>())
        if (move->danceMoveId == id) price = move->priceInCoinsInput;
    out_ << "{\"purchase\":" << purchases_ << ",\"move\":" << id << ",\"price\":" << price
         << ",\"coinsBefore\":" << coinsBefore << ",\"coinsAfter\":" << Coins() << "}" << std::endl;
  }
}

const ClassPurchaseManager* Autopilot::NextMoveToBuy() const {
  // The first move not yet learned, when the coins pay for it (its entry is
  // read whether the store is open or not: the window's canvas is off while
  // closed, the entries are still there).
  if (!dance_) return nullptr;
  const std::vector<bool>& owned = dance_->danceMovesAquired;
  for (const auto& entry : storeEntries_) {
    const auto* move = entry->GetComponent<ClassPurchaseManager>();
    if (!move || move->danceMoveId < 0 || static_cast<size_t>(move->danceMoveId) >= owned.size())
      continue;
    if (owned[static_cast<size_t>(move->danceMoveId)]) continue;
    return move->priceInCoinsInput <= Coins() ? move : nullptr;
  }
  return nullptr;
}

void Autopilot::Store() {
  // The store is open: the next move it can pay for, its details, LEARN;
  // then the back key once there is nothing more to buy.
  storeVisitCoins_ = Coins();
  // A LEARN that left the coins as they were bought nothing: the visit ends.
  const ClassPurchaseManager* next = learnTapCoins_ == Coins() ? nullptr : NextMoveToBuy();
  if (Active(detailsPanel_)) {
    // The panel shows the entry pressed last; the store's buy button buys that one.
    const StoresUIManagement* store = gm_->storesUIManagement.get();
    if (next && store && store->danceMoveId == next->danceMoveId && TapIfShown(buyButton_)) {
      learnTapCoins_ = Coins();
      return;
    }
    if (!TapIfShown(detailsClose_)) {
      Release();
      pressBack_ = true;
    }
    return;
  }
  if (next && TapIfShown(Ref<GameObject>(&next->gameObject()))) return;
  Release();
  pressBack_ = true;
}

bool Autopilot::GoToStore() {
  // The new-lesson panel lies over the game-over panel: its LEARN goes to
  // the menu and on into the store. Else from the game-over panel to the
  // menu, and from the menu into the store.
  if (Active(newLesson_) && !Active(gm_->breakTime)) return TapIfShown(learnNow_);
  if (Active(gameOver_)) return TapIfShown(mainMenuButton_);
  if (!Active(menu_) || Active(selectionPanel_) || Active(announcements_) || Active(gm_->breakTime))
    return false;
  return TapIfShown(storeButton_);
}

bool Autopilot::GestureAsked() const {
  return dance_ && dance_->activateDanceMove && Active(gestureWord_);
}

bool Autopilot::StoryShown() const {
  return gm_ && Active(gm_->storyRewardPanel);
}

void Autopilot::DanceBattle() {
  if (!GestureAsked()) {
    Release();
    return;
  }
  const Image* word = gestureWord_->GetComponent<Image>();
  if (!word) return;
  const std::string& name = word->sprite.name;
  int index = dance_->currentDanceMoveGesture;
  ++swipeAge_;
  if (index != seenGesture_) {
    seenGesture_ = index;
    seenAge_ = 0;
  }
  // The word of a new gesture is put up in the frames after it begins.
  if (++seenAge_ <= kWordSettleFrames ||
      (index == swipedGesture_ && swipeAge_ < kRetrySwipeFrames)) {
    Release();
    return;
  }
  Vec2 dir;
  if (name == "word_up")
    dir = {0, 1};
  else if (name == "word_down")
    dir = {0, -1};
  else if (name == "word_left")
    dir = {-1, 0};
  else if (name == "word_right")
    dir = {1, 0};
  else
    return;
  const Input& in = runtime_.input;
  Vec2 centre{static_cast<float>(in.screenWidth()) * 0.5f,
              static_cast<float>(in.screenHeight()) * 0.45f};
  PlanSwipe(centre - dir * (kSwipePixels * 0.5f), centre + dir * (kSwipePixels * 0.5f),
            kSwipeSteps);
  swipedGesture_ = index;
  swipeAge_ = 0;
}

void Autopilot::Decide(std::vector<Touch>& touches, bool& back) {
  touches.clear();
  back = false;
  if (runtime_.scene() != scene_) {
    FindObjects();
    plan_.clear();
    if (down_) plan_.push_back({TouchPhase::Canceled, at_});
  }
  if (plan_.empty()) {
    if (waitFrames_ > 0) {
      --waitFrames_;
    } else if (!gm_) {
      // A scene without a run: the consent's next step, or hands off (loading).
      bool tapped = false;
      for (const auto& b : consentButtons_)
        if (!tapped) tapped = TapIfShown(b);
      if (!tapped) Release();
    } else if (GestureAsked()) {
      DanceBattle();
    } else if (dance_ && dance_->danceBattleStarted) {
      Release();  // the battle's words and poses come and go: wait for the next word
    } else if (StoryShown()) {
      // The story moves on with a tap anywhere.
      if (++storyTapAge_ >= kStoryTapFrames) {
        storyTapAge_ = 0;
        const Input& in = runtime_.input;
        PlanTap({static_cast<float>(in.screenWidth()) * 0.5f,
                 static_cast<float>(in.screenHeight()) * 0.5f});
      } else {
        Release();
      }
    } else if (gm_->gameStarted && !gm_->dead && heroine_) {
      Steer();
    } else if (gm_->backPhoneKeyState == MyGameManager::BackPhoneKeyState::CloseStores) {
      Store();  // the store is open (its window stays in the scene, slid away)
    } else if (Coins() != storeVisitCoins_ && NextMoveToBuy() && GoToStore()) {
      // The coins pay for the next move: it goes to buy it.
    } else if (Active(newLesson_)) {  // over the game-over panel
      if (!TapIfShown(learnLater_)) Release();
    } else if (Active(gameOver_)) {
      if (!TapIfShown(retryButton_)) Release();
    } else if (Active(announcements_)) {
      if (!TapIfShown(announcementsOk_)) Release();  // the first start's news, read
    } else if (Active(selectionPanel_)) {
      bool tapped = false;
      for (const auto& b : moveButtons_)
        if (!tapped) tapped = TapIfShown(b);
      if (!tapped) Release();
    } else if (Active(startButton_) && Active(menu_)) {
      if (!TapIfShown(startButton_)) Release();
    } else {
      Release();
    }
  }
  if (pressBack_) {
    pressBack_ = false;
    back = true;
    waitFrames_ = kPanelPause;
  }
  if (plan_.empty()) {
    if (down_) touches.push_back({0, at_, {}, TouchPhase::Stationary});
    return;
  }
  Planned p = plan_.front();
  plan_.pop_front();
  Touch t;
  t.fingerId = 0;
  t.position = p.at;
  t.deltaPosition = down_ ? p.at - at_ : Vec2{};
  t.phase = p.phase;
  touches.push_back(t);
  down_ = p.phase == TouchPhase::Began || p.phase == TouchPhase::Moved ||
          p.phase == TouchPhase::Stationary;
  at_ = p.at;
  // After a tap, give the panel it opens a moment before the next one.
  if (p.phase == TouchPhase::Ended && plan_.empty() && !(gm_ && gm_->gameStarted))
    waitFrames_ = kPanelPause;
}

std::string Autopilot::CauseOfDeath() const {
  if (inBattle_) return current_.bossReached && gm_ && gm_->boss ? "boss battle" : "dance battle";
  if (!heroine_ || !scene_) return "unknown";
  const Collider2D* mine = nullptr;
  for (const Collider2D* c : scene_->colliders)
    if (&c->gameObject() == heroine_.get() && c->IsActiveAndEnabled()) mine = c;
  if (!mine) return "unknown";
  for (const Collider2D* c : scene_->colliders) {
    if (c == mine || !c->IsActiveAndEnabled() || !c->Overlaps(*mine)) continue;
    const std::string& tag = c->gameObject().tag;
    if (tag == "HardObstacle") return "hard obstacle";
    if (tag == "Obstacle") return "obstacle";
    if (tag == "BossAttack") return "boss attack";
  }
  // The world is cleared in the frame of the death: what was closest to her
  // in the frame before is what she met.
  const Hazard* nearest = nullptr;
  float best = 1e30f;
  for (const Hazard& h : hazards_) {
    if (h.kind != Hazard::Kind::Hard && h.kind != Hazard::Kind::Soft) continue;
    float dx = std::max({h.min.x - lastHeroMax_.x, lastHeroMin_.x - h.max.x, 0.f});
    float dy = std::max({h.min.y - lastHeroMax_.y, lastHeroMin_.y - h.max.y, 0.f});
    if (dx + dy < best) {
      best = dx + dy;
      nearest = &h;
    }
  }
  if (nearest && best < 1.5f) return nearest->cause;
  return "unknown";
}

void Autopilot::EndRun(bool died) {
  const MyGameManager& gm = *gm_;
  if (gm.coinsAmountScript) current_.coins = gm.coinsAmountScript->coins;
  current_.death = died ? CauseOfDeath() : "none: the time ran out";
  if (inBattle_ && died) ++current_.battlesLost;
  inBattle_ = false;
  runs_.push_back(current_);
  const Run& r = current_;
  char score[32];
  std::snprintf(score, sizeof score, "%.2f", static_cast<double>(r.score));
  char secs[32];
  std::snprintf(secs, sizeof secs, "%.2f", r.seconds);
  out_ << "{\"run\":" << r.number << ",\"score\":" << score << ",\"seconds\":" << secs
       << ",\"coins\":" << r.coins << ",\"battlesWon\":" << r.battlesWon
       << ",\"battlesLost\":" << r.battlesLost << ",\"bossReached\":" << std::boolalpha
       << r.bossReached << ",\"bossBeaten\":" << r.bossBeaten << ",\"storySeen\":" << r.storySeen
       << ",\"move\":" << r.move << ",\"death\":" << Escape(r.death) << "}" << std::endl;
  inRun_ = false;
}

void Autopilot::Observe() {
  ++idleFrames_;
  if (runtime_.scene() != scene_) {
    FindObjects();
    idleFrames_ = 0;
  }
  if (!gm_) return;
  const MyGameManager& gm = *gm_;
  // A move bought is one more owned while the store is open (a saved game
  // read at the scene's start adds moves with the store closed).
  const unsigned owned = OwnedMoves();
  if (ownedKnown_ && (owned & ~ownedMoves_) &&
      gm.backPhoneKeyState == MyGameManager::BackPhoneKeyState::CloseStores)
    NoteBought(owned & ~ownedMoves_, lastCoins_);
  ownedKnown_ = true;
  ownedMoves_ = owned;
  lastCoins_ = Coins();
  if (!inRun_ && gm.gameStarted && !gm.dead) {
    inRun_ = true;
    current_ = Run{};
    current_.number = static_cast<int>(runs_.size()) + 1;
    if (gm.danceMovesPanel) current_.move = gm.danceMovesPanel->danceMoveIDSlot1;
    idleFrames_ = 0;
  }
  if (!inRun_) return;
  current_.seconds += kFrameSeconds;
  // The death's own frame may already have started the clock again.
  if (!gm.dead) current_.score = gm.gameTime;
  if (gm.boss) current_.bossReached = true;
  if (StoryShown()) {
    current_.storySeen = true;
    if (current_.bossReached) current_.bossBeaten = true;
    idleFrames_ = 0;
  }
  bool battle = (dance_ && dance_->danceBattleStarted) || GestureAsked();
  if (battle && !inBattle_) {
    swipedGesture_ = -1;
    swipeAge_ = 0;
    idleFrames_ = 0;
  }
  if (!battle && inBattle_ && !gm.dead) {
    ++current_.battlesWon;
    idleFrames_ = 0;
  }
  if (gm.dead) {
    EndRun(true);
    idleFrames_ = 0;
    return;
  }
  inBattle_ = battle;
  if (gm.gameStarted) idleFrames_ = 0;  // falling is moving on
}

std::string Autopilot::SummaryJson(double gameSeconds) const {
  std::vector<double> lengths;
  int boss = 0, beaten = 0, story = 0, won = 0, lost = 0;
  for (const Run& r : runs_) {
    lengths.push_back(r.seconds);
    boss += r.bossReached;
    beaten += r.bossBeaten;
    story += r.storySeen;
    won += r.battlesWon;
    lost += r.battlesLost;
  }
  double median = 0;
  if (!lengths.empty()) {
    std::sort(lengths.begin(), lengths.end());
    size_t n = lengths.size();
    median = n % 2 ? lengths[n / 2] : (lengths[n / 2 - 1] + lengths[n / 2]) / 2;
  }
  char buf[512];
  std::snprintf(buf, sizeof buf,
                "{\"summary\":true,\"gameSeconds\":%.1f,\"runs\":%zu,\"medianRunSeconds\":%.2f,"
                "\"bossReached\":%d,\"bossBeaten\":%d,\"storySeen\":%d,\"battlesWon\":%d,"
                "\"battlesLost\":%d,\"purchases\":%d,\"errorLines\":%d}",
                gameSeconds, runs_.size(), median, boss, beaten, story, won, lost, purchases_,
                errorLines_);
  return buf;
}

void Autopilot::Sample(double gameSeconds) const {
  long pages = 0, residentPages = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &residentPages) != 2) residentPages = 0;
    std::fclose(f);
  }
  const Scene* s = runtime_.scene();
  size_t objects = 0;
  if (s)
    for (const auto& o : s->Objects()) objects += !o->IsTemplate();
  char buf[256];
  std::snprintf(buf, sizeof buf,
                "{\"soak\":true,\"gameSeconds\":%.0f,\"runs\":%zu,\"liveObjects\":%zu,"
                "\"liveComponents\":%zu,\"rssKiB\":%ld}",
                gameSeconds, runs_.size(), objects, s ? s->LiveComponents().size() : 0,
                residentPages * 4);
  out_ << buf << std::endl;
}

int Autopilot::Play(double seconds, int maxRuns, const ScriptRunner::FrameDriver& driver,
                    double soakEvery) {
  const int64_t sampleFrames =
      soakEvery > 0 ? std::max<int64_t>(1, std::llround(soakEvery / kFrameSeconds)) : 0;
  std::vector<Touch> touches;
  bool back = false;
  int64_t frames = static_cast<int64_t>(std::ceil(seconds / kFrameSeconds));
  double played = 0;
  int code = ScriptRunner::kHeld;
  for (int64_t i = 0; i < frames; ++i) {
    Decide(touches, back);
    runtime_.input.SetFrame(touches, back);
    driver(runtime_, kFrameSeconds);
    runtime_.input.Clear();
    Observe();
    played += kFrameSeconds;
    if (sampleFrames > 0 && (i + 1) % sampleFrames == 0) Sample(played);
    if (maxRuns > 0 && static_cast<int>(runs_.size()) >= maxRuns) break;
    if (idleFrames_ > kStuckFrames) {
      err_ << "error: the autopilot found the game stuck for a minute (no run, menu or battle "
              "moved on)\n";
      code = ScriptRunner::kFailed;
      break;
    }
  }
  if (inRun_ && gm_) EndRun(false);
  out_ << SummaryJson(played) << std::endl;
  if (errorLines_ > 0 && code == ScriptRunner::kHeld) code = ScriptRunner::kFailed;
  return code;
}

}  // namespace groove::host
