// What the game sounds like this frame, built by the runtime at the end of
// each frame the way the draw list is: the music and the effects that should
// be heard (with their volumes, so a fade is a run of volumes), which of them
// started this frame, which stopped, and whether the listener is muted. A
// host plays it without looking into the scene: stop what is in `stops`,
// start what is `started` (or what it has not managed to start yet), and set
// every voice's volume.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/AudioVoice.h"

namespace groove {

struct AudioList {
  std::vector<AudioVoice> voices;  // every sound that should be heard now, in the scene's order
  // Sounds heard last frame that are over now: stopped, paused, switched off,
  // destroyed, gone with their scene, or restarted (then also `started` again).
  std::vector<uint64_t> stops;
  bool muted = false;  // the listener's mute: every voice is silent while it is on

  float Gain(const AudioVoice& v) const { return muted ? 0.f : v.volume; }
  const AudioVoice* Find(uint64_t id) const {
    for (const AudioVoice& v : voices)
      if (v.id == id) return &v;
    return nullptr;
  }
  void Clear() {
    voices.clear();
    stops.clear();
  }
};

}  // namespace groove
