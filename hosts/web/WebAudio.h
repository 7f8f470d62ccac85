// The runtime's audio sources made audible with Web Audio. The runtime
// decides what plays (clip, volume, loop, time); each frame this brings the
// page's voices in line: a playing source has a voice, a stopped or
// destroyed one loses it, and a new Play (a new playSerial) restarts it.
// Clips are synthesized once, one a frame after the first frame (effects
// first), so that the page shows its first frame without waiting for the music.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace groove {

class Scene;
class AudioSource;

class WebAudio {
 public:
  static constexpr int kMaxVoices = 48;
  // Starting this close to the clip's start is heard as starting at it.
  static constexpr float kOffsetSlack = 0.05f;

  // rate: the page's AudioContext rate; 0 when the browser has no Web Audio.
  void Open(int rate);
  // Renders the next clip not yet made; true while some are left.
  bool RenderNext();
  void Sync(Scene* scene);
  void StopAll();
  int clipsReady() const;

 private:
  struct Voice {
    uint64_t source = 0;  // 0: free
    unsigned serial = 0;
    float volume = -1;
    bool started = false;
    bool seen = false;
  };
  int ClipNumber(const std::string& name);  // 0 for an unknown name
  bool Render(int number);
  Voice* VoiceFor(uint64_t source, bool& fresh);

  int rate_ = 0;
  std::vector<std::string> names_;  // clip number - 1 to name, effects first
  std::vector<char> ready_;         // rendered and handed to the page
  std::vector<int16_t> scratch_;
  size_t nextToRender_ = 0;
  std::array<Voice, kMaxVoices> voices_{};
};

}  // namespace groove
