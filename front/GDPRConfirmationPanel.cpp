// Consent confirmation panel closing.
#include "front/GDPRConfirmationPanel.h"

namespace groove {

// Registers ClosePanel by name so that it can be called from outside; the call deactivates the
// panel, or does nothing if none is set.
void GDPRConfirmationPanel::Describe(Schema<GDPRConfirmationPanel>& s) {
  s.Field("panel", &GDPRConfirmationPanel::panel)
      .Op("ClosePanel", &GDPRConfirmationPanel::ClosePanel);
}

void GDPRConfirmationPanel::ClosePanel() {
  if (panel) panel->SetActive(false);
}

GROOVE_COMPONENT(GDPRConfirmationPanel)

}  // namespace groove
