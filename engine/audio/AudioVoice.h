// One sound that should be heard this frame, as the runtime's audio list
// hands it to a host.
#pragma once

#include <cstdint>
#include <string>

namespace groove {

struct AudioVoice {
  // Starting this close to the clip's start is heard as starting at it.
  static constexpr float kOffsetSlack = 0.05f;

  uint64_t id = 0;                    // stable while the sound goes on; never reused
  const std::string* clip = nullptr;  // the clip's name (lives in its source until next frame)
  float volume = 1;                   // 0..1, the source's own; the list's mute is not applied
  float time = 0;                     // the playback position the runtime has reached, seconds
  bool loop = false;
  bool music = false;    // a music track (a clip whose end joins its start)
  bool started = false;  // began or restarted this frame: the host starts it now

  // Where a host that starts the voice now begins in the clip, in seconds.
  float StartOffset() const { return time < kOffsetSlack ? 0.f : time; }
};

}  // namespace groove
