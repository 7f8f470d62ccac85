// Sample spawner: copies its template at Start.
#include "samples/SpawnOnStart.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace groove {

void SpawnOnStart::Describe(Schema<SpawnOnStart>& s) {
  s.Field("prefab", &SpawnOnStart::prefab)
      .Field("copies", &SpawnOnStart::copies)
      .Field("offset", &SpawnOnStart::offset)
      .Field("step", &SpawnOnStart::step)
      .Private("spawned", &SpawnOnStart::spawned);
}
GROOVE_COMPONENT(SpawnOnStart)

void SpawnOnStart::Validate() {
  if (!prefab) throw LoadError("field \"prefab\": a template to copy is required");
  // Zero passes, and Start then places nothing.
  if (copies < 0) throw LoadError("field \"copies\": must not be negative");
}

void SpawnOnStart::Start() {
  // With the object at x 1, offset x 2, step x 5 and three copies, Instantiate gets x 3, 8 and 13:
  // the first copy takes the offset without any step.
  Vec3 at = gameObject().position() + offset;
  for (int i = 0; i < copies; ++i) {
    // Tested before each copy because prefab is dereferenced below; copies already made stay in
    // spawned.
    if (!prefab) return;  // the template went away
    spawned.push_back(scene().Instantiate(*prefab, at));
    at = at + step;
  }
}

}  // namespace groove
