// Keeps the player's progress in "Data.gs": reads it once when the game
// scene starts and rewrites the whole file whenever progress changes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace groove {

class CollectCoin;
class DanceMovesManager;
class MyGameManager;
struct SavedGame;

class PlayerDataManager : public Component {
 public:
  static constexpr const char* kFileName = "Data.gs";
  // A file that cannot be read is kept under this prefix and the time it was
  // found ("Data.gs.unreadable-20261224-031500", "-2" for a second one in the
  // same second), so no save overwrites what may still be rescued by hand,
  // and a later damaged file does not replace an earlier copy.
  static constexpr const char* kSetAsidePrefix = "Data.gs.unreadable-";
  // The newest copies kept; older ones are removed as new ones come.
  static constexpr std::size_t kSetAsideKept = 5;
  // Every good file is 354 bytes; anything past this is refused unread.
  static constexpr std::size_t kMaxFileBytes = 4096;

  static void Describe(Schema<PlayerDataManager>& s);

  Ref<GameObject> savingNotification;
  Ref<CollectCoin> coinCollector;
  Ref<MyGameManager> gameManager;
  Ref<DanceMovesManager> danceMovesManager;

  void SaveData();
  // A missing or unreadable file changes nothing: the scene's first-start
  // values stay.
  void LoadData();

  // Coins still reach the counter after a run has ended (the reward coins
  // in flight at the death, which saved before they landed). Once no run
  // goes on and the balance has held still this many frames, a balance that
  // differs from the file's is saved, so no earned coin waits for the next
  // run's end to reach the disk.
  static constexpr int kSettleFrames = 30;
  void Update() override;
  // A game that loses focus may be closed or killed without another word (a
  // phone does this to apps in the background, a player closes the window):
  // what the player holds is saved then, in a run or not.
  void OnApplicationFocus(bool hasFocus) override;

  // False once an unreadable file could not be set aside: the game then
  // plays on without saving rather than overwrite it.
  bool SavingEnabled() const { return savingEnabled_; }

 private:
  SavedGame Collect() const;
  void Apply(const SavedGame& g);
  void SetAside(const std::string& why);
  std::string FreeSetAsideName() const;
  void RemoveOldSetAsideCopies();

  bool savingEnabled_ = true;
  bool coinsKnown_ = false;  // coinsOnDisk_ holds what the file has (or would, at first start)
  int coinsOnDisk_ = 0;
  int coinsSeen_ = 0;
  int steadyFrames_ = 0;
  // The bytes the file was last read with or written with; empty when it
  // may hold anything else (nothing read or written yet, a failed write).
  std::vector<uint8_t> bytesOnDisk_;
};

}  // namespace groove
