// Note icon rocking.
#include "freefall/NotesDecoration1.h"

#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

namespace groove {

// Update switches the icon between two opposite tilts on a two-second cycle.
void NotesDecoration1::Describe(Schema<NotesDecoration1>& s) {
  s.Field("me", &NotesDecoration1::me)
      .Private("timer", &NotesDecoration1::timer)
      .Field("reverse", &NotesDecoration1::reverse);
}

void NotesDecoration1::Update() {
  timer += time().unscaledDeltaTime;
  if (timer > 1 && me) me->localRotation = reverse ? kTilt : -kTilt;
  // The second tilt overrides the one set just above and lasts through the next cycle's first
  // second.
  if (timer > 2) {
    if (me) me->localRotation = reverse ? -kTilt : kTilt;
    timer = 0;
  }
}

GROOVE_COMPONENT(NotesDecoration1)

}  // namespace groove
