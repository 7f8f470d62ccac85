// The runtime's audio list made audible through SDL_mixer. The runtime
// decides what plays (clip, volume, loop, time, starts and stops); each frame
// the mixer turns the list into channel calls: a voice holds a channel, a
// stop lets it go, and a start (or a restart) plays it from its offset.
// The mix is in floats, so stacked sounds add up past full scale without
// wrapping, and goes through the limiter on its way to the device.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioList.h"
#include "engine/audio/Limiter.h"

namespace groove {

class AudioMixer {
 public:
  static constexpr int kChannels = 32;
  static constexpr int kRate = 48000;

  AudioMixer() = default;
  ~AudioMixer();
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  // False when there is no audio device: then Play does nothing, and the
  // reason is written to stderr once.
  bool Open();
  void Close();  // before SDL_Quit; the destructor calls it too
  bool isOpen() const { return open_; }
  int sampleRate() const { return rate_; }

  void Play(const AudioList& list);
  void StopAll();
  int Voices() const { return static_cast<int>(voices_.size()); }
  int Sounding() const;  // voices that hold a channel right now
  int ClipsHeld() const { return static_cast<int>(clips_.size()); }
  // A clip that was asked for and cannot be made (an unknown name).
  bool Unplayable(const std::string& clip) const {
    auto it = asked_.find(clip);
    return it != asked_.end() && it->second;
  }

 private:
  struct Clip {
    std::vector<float> samples;  // interleaved stereo, the device's format
    Mix_Chunk* whole = nullptr;
    bool music = false;  // let go once no voice names it
  };
  struct Voice {
    int channel = -1;           // -1: waiting for a free channel
    Mix_Chunk* tail = nullptr;  // the clip from an offset, owned; null when playing whole
    bool loopAfterTail = false;
    bool seen = false;
  };
  // The clip ready to play; null while it is still being rendered (asked
  // again next frame) or when it cannot be made (reported once).
  const Clip* ClipFor(const std::string& name);
  void Ask(const std::string& name);  // queues the clip for the worker, once
  void RenderWanted();                // the worker: clips as they are asked for
  // A music track is the most of the audio's memory (a stereo float second is
  // 384 kB at 48 kHz, a track half a minute), and one plays at a time: a track
  // no voice names any more is let go, and rendered again when next asked.
  void LetUnusedMusicGo(const AudioList& list);
  void Start(Voice& v, const AudioVoice& s, int volume);
  void Release(uint64_t id, Voice& v);
  bool Owns(uint64_t id, const Voice& v) const;
  // SDL_mixer's hook on the finished mix, on the audio thread.
  static void PostMix(void* self, Uint8* stream, int bytes);

  bool open_ = false;
  bool tried_ = false;
  int rate_ = kRate;
  std::map<std::string, Clip> clips_;
  // Rendering takes a while (a music track about a tenth of a second), so a
  // worker does it instead of Play stalling the frame: every effect at
  // start-up, each music track when a voice first asks for it.
  std::thread worker_;
  std::mutex renderedMutex_;  // guards wanted_, rendered_ and stopWorker_
  std::condition_variable wake_;
  std::deque<std::string> wanted_;                      // asked for, not rendered yet
  std::map<std::string, std::vector<float>> rendered_;  // done (empty: cannot be made), not taken
  bool stopWorker_ = false;
  std::map<std::string, bool> asked_;  // main thread: clips handed to the worker (true: failed)
  std::map<uint64_t, Voice> voices_;   // by the audio list's voice id
  std::vector<uint64_t> owner_;        // which voice each channel was last given to
  std::unique_ptr<audio::Limiter> limiter_;  // used by the audio thread only, once open
};

}  // namespace groove
