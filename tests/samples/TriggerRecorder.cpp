// Sample trigger recorder.
#include "samples/TriggerRecorder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"

namespace groove {

void TriggerRecorder::Describe(Schema<TriggerRecorder>& s) {
  s.Field("logHits", &TriggerRecorder::logHits)
      .Private("hits", &TriggerRecorder::hits)
      .Private("lastTag", &TriggerRecorder::lastTag)
      .Private("lastName", &TriggerRecorder::lastName);
}
GROOVE_COMPONENT(TriggerRecorder)

void TriggerRecorder::OnTriggerEnter2D(Collider2D& other) {
  // Counts every call, so an object that enters twice adds two, while lastTag and lastName keep
  // just the latest contact.
  ++hits;
  // Copied into strings of this component, so they stay readable after the other object is gone.
  lastTag = other.gameObject().tag;
  lastName = other.gameObject().name;
  if (logHits)
    log().Write("TriggerRecorder " + gameObject().name + ": hit " + lastName + " (" + lastTag +
                ")");
}

}  // namespace groove
