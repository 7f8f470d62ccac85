// Sits on a consent confirmation panel: its close animation ends with an
// event that hides the panel, so the panel stays on screen while it shrinks.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace groove {

class GDPRConfirmationPanel final : public Component {
 public:
  static void Describe(Schema<GDPRConfirmationPanel>& s);

  Ref<GameObject> panel;

  void ClosePanel();
};

}  // namespace groove
