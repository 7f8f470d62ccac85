// Keeps the player's progress in "Data.gs": reads it once when the game
// scene starts and rewrites the whole file whenever progress changes.
#pragma once

#include <string>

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
  // Where a file that cannot be read is kept, so the next save does not
  // overwrite what may still be rescued by hand.
  static constexpr const char* kUnreadableName = "Data.gs.unreadable";

  static void Describe(Schema<PlayerDataManager>& s);

  Ref<GameObject> savingNotification;
  Ref<CollectCoin> coinCollector;
  Ref<MyGameManager> gameManager;
  Ref<DanceMovesManager> danceMovesManager;

  void SaveData();
  // A missing or unreadable file changes nothing: the scene's first-start
  // values stay.
  void LoadData();

 private:
  SavedGame Collect() const;
  void Apply(const SavedGame& g);
  void SetAside(const std::string& why);
};

}  // namespace groove
