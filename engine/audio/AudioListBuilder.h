// Builds the frame's audio list from a scene's audio sources. It remembers
// what was heard last frame (by source identity and play serial), so that a
// start, a restart and a stop each show once.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/AudioList.h"

namespace groove {

class Scene;

class AudioListBuilder {
 public:
  // scene may be null (no scene yet, or between scenes): then nothing is heard.
  void Build(const Scene* scene, bool muted, AudioList& out);

 private:
  struct Heard {
    uint64_t id;
    unsigned serial;
  };
  std::vector<Heard> last_, current_;
};

}  // namespace groove
