// On a button of the move selection: a move the player does not own shows
// a lock and what it costs in the store, so a grey button says why it is
// grey and how to get it. Ownership and prices stay where the game keeps
// them (the dance moves manager and the store entries); this only shows them.
#pragma once

#include "engine/core/Component.h"

namespace groove {

class DanceMovesManager;
class MyGameManager;
class Text;

class LockedMoveBadge : public Component {
 public:
  static void Describe(Schema<LockedMoveBadge>& s);

  Ref<DanceMovesManager> danceMovesManager;
  Ref<MyGameManager> gameManager;  // its store entries (classesScripts) give the price
  int danceMoveID = 0;
  Ref<GameObject> badge;        // the lock, shown while the move is not owned
  Ref<GameObject> priceObject;  // the price, shown with the lock when the store has one
  Ref<Text> priceLabel;

  void OnEnable() override;
  void Update() override;

 private:
  int shownPrice_ = -1;
};

}  // namespace groove
