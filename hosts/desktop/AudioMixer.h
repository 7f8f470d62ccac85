// The runtime's audio list made audible through SDL_mixer. The runtime
// decides what plays (clip, volume, loop, time, starts and stops); each frame
// the mixer turns the list into channel calls: a voice holds a channel, a
// stop lets it go, and a start (or a restart) plays it from its offset.
// The mix is in floats, so stacked sounds add up past full scale without
// wrapping, and goes through the limiter on its way to the device.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <cstdint>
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

 private:
  struct Clip {
    std::vector<float> samples;  // interleaved stereo, the device's format
    Mix_Chunk* whole = nullptr;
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
  void RenderAhead();  // the worker: every clip, effects first
  void Start(Voice& v, const AudioVoice& s, int volume);
  void Release(uint64_t id, Voice& v);
  bool Owns(uint64_t id, const Voice& v) const;
  // SDL_mixer's hook on the finished mix, on the audio thread.
  static void PostMix(void* self, Uint8* stream, int bytes);

  bool open_ = false;
  bool tried_ = false;
  int rate_ = kRate;
  std::map<std::string, Clip> clips_;
  // Rendering every clip takes a while (the music most), so a worker does it
  // at start-up instead of the first Play stalling the frame.
  std::thread worker_;
  std::mutex renderedMutex_;
  std::map<std::string, std::vector<float>> rendered_;  // done by the worker, not yet taken
  std::atomic<bool> workerDone_{false};
  std::atomic<bool> stopWorker_{false};
  std::map<uint64_t, Voice> voices_;         // by the audio list's voice id
  std::vector<uint64_t> owner_;              // which voice each channel was last given to
  std::unique_ptr<audio::Limiter> limiter_;  // used by the audio thread only, once open
};

}  // namespace groove
