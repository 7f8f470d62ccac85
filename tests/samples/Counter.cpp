// Sample counter: operations for clicks and animation events.
#include "samples/Counter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace groove {

void Counter::Describe(Schema<Counter>& s) {
  s.Field("count", &Counter::count)
      .Field("logChanges", &Counter::logChanges)
      .Op("Increment", &Counter::Increment)
      .Op("Add", &Counter::Add)
      .Op("ResetCount", &Counter::ResetCount);
}
GROOVE_COMPONENT(Counter)

void Counter::Increment() {
  Add(1);
}

// Increment comes through here with 1. The amount has no bound, so a negative one lowers the
// count: from 3, Add(-5) leaves -2.
void Counter::Add(int amount) {
  count += amount;
  Changed();
}

// Reports through Changed even when count was already 0.
void Counter::ResetCount() {
  count = 0;
  Changed();
}

// Callers set count first, so the line shows the new value.
void Counter::Changed() {
  if (logChanges) log().Write("Counter " + gameObject().name + ": " + std::to_string(count));
}

}  // namespace groove
