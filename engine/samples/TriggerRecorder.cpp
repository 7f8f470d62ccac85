// Sample trigger recorder.
#include "engine/samples/TriggerRecorder.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Physics2D.h"

namespace groove {

// Counts the trigger contacts its object enters and keeps the tag and name of the latest, also
// writing a log line when logHits is set; the count goes up whether or not logging is on.
void TriggerRecorder::Describe(Schema<TriggerRecorder>& s) {
  s.Field("logHits", &TriggerRecorder::logHits)
      .Private("hits", &TriggerRecorder::hits)
      .Private("lastTag", &TriggerRecorder::lastTag)
      .Private("lastName", &TriggerRecorder::lastName);
}
GROOVE_COMPONENT(TriggerRecorder)

void TriggerRecorder::OnTriggerEnter2D(Collider2D& other) {
  ++hits;
  lastTag = other.gameObject().tag;
  lastName = other.gameObject().name;
  if (logHits)
    log().Write("TriggerRecorder " + gameObject().name + ": hit " + lastName + " (" + lastTag +
                ")");
}

}  // namespace groove
