// The autopilot: plays whole games as a good player would, through the one
// finger and the back key only. It reads the game's state to decide (where
// the heroine is, what rises towards her, which word a dance battle shows,
// which panel is up) and never writes any of it. Each frame it hands the
// host the input for that frame; after the frame it notes what happened.
// One JSON line per run goes to the output (score, coins, battles, boss,
// cause of death), and a summary line at the end.
#pragma once

#include <cstdint>
#include <deque>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/platform/Input.h"
#include "hosts/common/ScriptRunner.h"

namespace groove {
class BossBrain;
class ClassPurchaseManager;
class DanceMovesManager;
class GameObject;
class MyGameManager;
class Runtime;
class Scene;
}  // namespace groove

namespace groove::host {

class Autopilot {
 public:
  static constexpr double kFrameSeconds = 1.0 / 60.0;
  static constexpr double kDefaultSeconds = 300;  // game time when none is asked for

  struct Run {
    int number = 0;
    double seconds = 0;  // game time from the start of the fall to the death
    float score = 0;
    int coins = 0;  // the coin counter at the end of the run
    int battlesWon = 0;
    int battlesLost = 0;
    bool bossReached = false;
    bool bossBeaten = false;
    bool storySeen = false;
    int move = 0;       // the dance move it was played with (0 basic, 1 fox, 2 break, 3 secret)
    std::string death;  // what ended it
  };

  Autopilot(Runtime& runtime, std::ostream& out, std::ostream& err);

  // Plays until seconds of game time have passed (or maxRuns runs ended),
  // driving each frame through driver. Returns a ScriptRunner exit code:
  // kFailed when the game stopped moving on for a whole minute.
  // soakEvery > 0: a {"soak":true,...} line of live objects and memory every
  // soakEvery game seconds.
  int Play(double seconds, int maxRuns, const ScriptRunner::FrameDriver& driver,
           double soakEvery = 0);

  // This frame's input (at most one finger), from the state now.
  void Decide(std::vector<Touch>& touches, bool& back);
  // What the frame that just ran did to the game.
  void Observe();

  const std::vector<Run>& runs() const { return runs_; }
  std::string SummaryJson(double gameSeconds) const;
  int errorLines() const { return errorLines_; }
  void OnLogLine(std::string_view line);

 private:
  struct Planned {
    TouchPhase phase;
    Vec2 at;
  };
  struct Hazard {
    enum class Kind { Hard, Soft, Battle, Coin } kind;
    Vec2 min, max;
    const char* cause;  // what a death by it is called
  };

  void FindObjects();
  bool Active(const Ref<GameObject>& go) const;
  bool TapIfShown(const Ref<GameObject>& button);
  void PlanTap(Vec2 at);
  void PlanSwipe(Vec2 from, Vec2 to, int steps);
  void Release();
  void Steer();
  void DanceBattle();
  bool GestureAsked() const;  // a battle (or the boss's grip) shows a word to swipe
  bool StoryShown() const;
  void Store();
  bool GoToStore();
  const ClassPurchaseManager* NextMoveToBuy() const;
  int Coins() const;
  unsigned OwnedMoves() const;  // a bit per move owned
  void NoteBought(unsigned moves, int coinsBefore);
  void GatherHazards(Vec2& heroMin, Vec2& heroMax);
  float ChooseX(Vec2 heroMin, Vec2 heroMax, bool& drill) const;
  std::string CauseOfDeath() const;
  void EndRun(bool died);
  void Sample(double gameSeconds) const;
  Vec2 ButtonCentre(GameObject& go) const;

  Runtime& runtime_;
  std::ostream& out_;
  std::ostream& err_;

  // What the autopilot knows of the scene; found again when it changes.
  Scene* scene_ = nullptr;
  Ref<MyGameManager> gm_;
  Ref<DanceMovesManager> dance_;
  Ref<BossBrain> bossBrain_;
  Ref<GameObject> heroine_, gestureWord_;
  Ref<GameObject> menu_, startButton_, selectionPanel_, gameOver_, retryButton_;
  Ref<GameObject> newLesson_, learnLater_;
  Ref<GameObject> announcements_, announcementsOk_;
  Ref<GameObject> learnNow_, mainMenuButton_, storeButton_, detailsPanel_, detailsClose_,
      buyButton_;
  std::vector<Ref<GameObject>> storeEntries_;    // the moves to buy, cheapest first
  std::vector<Ref<GameObject>> moveButtons_;     // the best move first
  std::vector<Ref<GameObject>> consentButtons_;  // the furthest step first

  // The finger.
  bool down_ = false;
  Vec2 at_;
  Vec2 grip_;  // where the current drag began
  float gripHeroX_ = 0;
  std::deque<Planned> plan_;
  std::vector<Hazard> hazards_;  // reused every frame
  int waitFrames_ = 0;
  int flickWait_ = 0;
  Vec2 lastHeroMin_, lastHeroMax_;

  // The dance battle's progress as the autopilot saw it.
  int swipedGesture_ = -1;
  int swipeAge_ = 0;
  int seenGesture_ = -1;  // the gesture index last seen, and for how many frames
  int seenAge_ = 0;
  int storyTapAge_ = 0;
  // The coins the store was last looked at with: it is not visited again
  // before they change, so a purchase that does not happen cannot loop.
  int storeVisitCoins_ = -1;
  int learnTapCoins_ = -1;  // the coins LEARN was last tapped with
  bool ownedKnown_ = false;
  unsigned ownedMoves_ = 0;  // the moves owned after the last frame
  int lastCoins_ = 0;        // the coins after the last frame
  bool pressBack_ = false;

  // Bookkeeping of runs.
  bool inRun_ = false;
  bool wasDead_ = false;
  bool inBattle_ = false;
  Run current_;
  std::vector<Run> runs_;
  int64_t idleFrames_ = 0;  // frames since the game last moved on (runs, menus, battles)
  int errorLines_ = 0;
  int purchases_ = 0;  // moves bought in the store
};

}  // namespace groove::host
