// Hides the targets when a panel opens and restores them when all close.
#include "run/HideWhileOpen.h"

#include "engine/core/GameObject.h"

namespace groove {

// Each frame reduces the panels to one open flag and acts only when it flips: opening stores and
// clears the targets' active flags, closing writes them back.
void HideWhileOpen::Describe(Schema<HideWhileOpen>& s) {
  s.Field("targets", &HideWhileOpen::targets).Field("panels", &HideWhileOpen::panels);
}

void HideWhileOpen::Update() {
  bool open = false;
  for (const Ref<GameObject>& p : panels) open = open || (p && p->activeInHierarchy());
  if (open == hidden_) return;
  hidden_ = open;
  if (open) wasActive_.assign(targets.size(), false);
  for (size_t i = 0; i < targets.size(); ++i) {
    if (!targets[i]) continue;
    if (open) {
      wasActive_[i] = targets[i]->activeSelf();
      targets[i]->SetActive(false);
    } else if (i < wasActive_.size()) {
      // Targets beyond the stored flags, added while a panel was open, are left alone.
      targets[i]->SetActive(wasActive_[i]);
    }
  }
}

GROOVE_COMPONENT(HideWhileOpen)

}  // namespace groove
