// One entry of the dance move selection panel: picking it applies the move's
// coin range, shield, story episode and boss time, puts the move in slot 1
// and sends the heroine to get ready.
#pragma once

#include "engine/core/Component.h"

namespace groove {

class DanceMovesManager;
class DanceMovesPanel;
class MyGameManager;

class GotSelected : public Component {
 public:
  static void Describe(Schema<GotSelected>& s);

  int danceMoveID = 0;
  Ref<DanceMovesPanel> danceMovesPanel;
  Ref<MyGameManager> gameManager;
  Ref<DanceMovesManager> danceMovesManager;

  void Validate() override;

  void Selected();  // the entry's button
};

}  // namespace groove
