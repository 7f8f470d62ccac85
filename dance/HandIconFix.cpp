// The hint hand's end events.
#include "dance/HandIconFix.h"

#include "dance/DanceMovesManager.h"
#include "engine/anim/Animator.h"

namespace groove {

void HandIconFix::Describe(Schema<HandIconFix>& s) {
  using H = HandIconFix;
  s.Field("animator", &H::animator).Field("danceMovesManager", &H::danceMovesManager);
  s.Op("UpEnded", &H::UpEnded)
      .Op("DownEnded", &H::DownEnded)
      .Op("RightEnded", &H::RightEnded)
      .Op("LeftEnded", &H::LeftEnded);
}

void HandIconFix::Rest(const std::string& state) {
  // A gesture accepted in this frame is about to choose the next one, which
  // must get its own showing.
  if (!danceMovesManager || danceMovesManager->nextGesture) return;
  danceMovesManager->gestureMade = true;
  if (animator) animator->Play(state);
}

void HandIconFix::UpEnded() {
  Rest("UpEnded");
}
void HandIconFix::DownEnded() {
  Rest("DownEnded");
}
void HandIconFix::RightEnded() {
  Rest("RightEnded");
}
void HandIconFix::LeftEnded() {
  Rest("LeftEnded");
}

GROOVE_COMPONENT(HandIconFix)

}  // namespace groove
