// Slot icons kept in step with the move of the run.
#include "dance/DanceMovesPanel.h"

#include "engine/ui/Image.h"

namespace groove {

namespace {

// An id without an icon (no move picked) leaves the slot's picture alone.
void ShowIcon(const Ref<Image>& slot, const std::vector<Sprite>& icons, int id) {
  if (slot && id >= 0 && static_cast<size_t>(id) < icons.size())
    slot->sprite = icons[static_cast<size_t>(id)];
}

}  // namespace

void DanceMovesPanel::Describe(Schema<DanceMovesPanel>& s) {
  using P = DanceMovesPanel;
  s.Field("slot1", &P::slot1)
      .Field("slot2", &P::slot2)
      .Field("danceMovesIcon", &P::danceMovesIcon)
      .Field("elementsIcon", &P::elementsIcon)
      .Private("danceMoveIDSlot1", &P::danceMoveIDSlot1)
      .Private("danceMoveIDSlot2", &P::danceMoveIDSlot2)
      .Private("isSlot1Used", &P::isSlot1Used)
      .Private("isSlot2Used", &P::isSlot2Used)
      .Field("slot1Object", &P::slot1Object)
      .Field("slot2Object", &P::slot2Object);
}

void DanceMovesPanel::Awake() {
  danceMoveIDSlot1 = kNoMove;
  danceMoveIDSlot2 = kNoMove;
}

void DanceMovesPanel::Update() {
  DanceMovesSlotsManagement();
}

void DanceMovesPanel::DanceMovesSlotsManagement() {
  if (isSlot1Used) ShowIcon(slot1, danceMovesIcon, danceMoveIDSlot1);
  if (slot1Object) slot1Object->SetActive(isSlot1Used);
  if (isSlot2Used) ShowIcon(slot2, elementsIcon, danceMoveIDSlot2);
  if (slot2Object) slot2Object->SetActive(isSlot2Used);
}

GROOVE_COMPONENT(DanceMovesPanel)

}  // namespace groove
