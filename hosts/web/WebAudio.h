// The runtime's audio list made audible with Web Audio. The runtime decides
// what plays (clip, volume, loop, time, starts and stops); each frame this
// turns the list into the page's voice calls: a stop lets a voice go, a
// start (or a voice not started yet) plays it from its offset, and every
// voice gets its volume (none while the listener is muted).
// The effects are made once, whole, by the page's sound worker, so the
// page's frames go on while they are made; a voice of a clip not made yet
// waits for it. The music is never held whole: the page plays it a stretch
// at a time, a few seconds ahead (js/sound.js), each stretch made by the
// worker as it is due. Without a worker (or once it fails) the host makes
// the effects and the stretches itself, one a frame after the first frame,
// so the page shows its first frame without waiting for the sound.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioList.h"
#include "engine/audio/Synth.h"
#include "hosts/web/MusicStreams.h"

namespace groove {

class WebAudio {
 public:
  static constexpr int kMaxVoices = 48;

  // rate: the page's AudioContext rate; 0 when the browser has no Web Audio.
  void Open(int rate);
  // Without the worker: makes the music stretch that is due, else the next
  // clip not made yet (a track: measured for streaming); true while work is
  // left.
  bool RenderNext();
  void Play(const AudioList& list);
  void StopAll();

 private:
  struct Voice {
    uint64_t id = 0;  // the list's voice id; 0: free
    float gain = -1;
    bool started = false;
  };
  int ClipNumber(const std::string& name) const;  // 0 for an unknown name
  bool Render(int number);
  bool MakeStretch();  // a stretch the page is due, made here; false when none is
  Voice* Find(uint64_t id);
  void Stop(Voice& v);

  bool WorkerMakes();  // false once there is no worker or it failed

  int rate_ = 0;
  bool worker_ = false;
  std::vector<std::string> names_;  // clip number - 1 to name, effects first
  std::size_t effects_ = 0;         // how many of names_ are effects
  std::vector<char> ready_;         // 1 made (a track: measured) and handed to the page, 2 failed
  std::vector<int16_t> scratch_;
  MusicStreams streams_;  // without the worker
  size_t nextToRender_ = 0;
  std::array<Voice, kMaxVoices> voices_{};
};

}  // namespace groove
