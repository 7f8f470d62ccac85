// The runtime's audio list made audible through SDL_mixer. The runtime
// decides what plays (clip, volume, loop, time, starts and stops); each frame
// the mixer turns the list into calls: an effect's voice holds a channel, a
// stop lets it go, and a start (or a restart) plays it from its offset. A
// music track is never held whole: it streams, made a second at a time a
// few seconds ahead of the device.
// The mix is in floats, so stacked sounds add up past full scale without
// wrapping, and goes through the limiter on its way to the device.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <array>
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
#include "engine/audio/Synth.h"

namespace groove {

class AudioMixer {
 public:
  static constexpr int kChannels = 32;
  static constexpr int kRate = 48000;
  // Music tracks heard at once (a cross-fade is two).
  static constexpr std::size_t kMusicVoices = 2;
  // A track is made this many seconds at a time, and kept at most this far ahead.
  static constexpr double kStretchSeconds = 1.0;
  static constexpr double kAheadSeconds = 3.0;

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
  int Sounding() const;   // voices heard right now: on a channel, or music streaming
  int ClipsHeld() const;  // effects in memory, and music tracks streaming
  // A clip that was asked for and cannot be made (an unknown name).
  bool Unplayable(const std::string& clip) const {
    auto it = asked_.find(clip);
    return it != asked_.end() && it->second;
  }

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
  void Ask(const std::string& name);  // queues the clip for the worker, once
  void RenderWanted();                // the worker: clips as they are asked for
  // A music voice: the worker makes its track a stretch at a time into a
  // ring, which the audio thread plays from. A whole track would be the most
  // of the audio's memory (a stereo float second is 384 kB at 48 kHz, a track
  // half a minute); the ring holds kAheadSeconds. Guarded by mutex_.
  using Streams = std::map<std::string, audio::MusicStream>;  // the worker's, by track
  struct Music {
    uint64_t voice = 0;  // 0: free
    std::string clip;
    Streams::value_type* stream = nullptr;  // the worker's for clip, once it has looked it up
    bool loop = true;
    long long frames = 0;       // the track's length
    uint32_t generation = 0;    // moves on whenever what is queued is thrown away
    std::vector<int16_t> ring;  // interleaved stereo
    std::size_t head = 0;       // the ring frame played next
    std::size_t queued = 0;     // frames made and not played yet
    long long queuedFrom = 0;   // the track frame at head
    long long next = 0;         // the track frame the next stretch starts at
    bool ended = false;         // a track played once is all queued
    bool playing = false;       // the audio thread takes from it
    float gain = 0.f;
  };
  void PlayMusic(const AudioVoice& s, float gain);
  void StopMusic(Music& m);
  Music* MusicOf(uint64_t id);
  bool MakeStretch(std::unique_lock<std::mutex>& lock);  // the worker: false when none is due
  // SDL_mixer's music hook, on the audio thread: the streams, mixed in first.
  static void MixMusic(void* self, Uint8* stream, int bytes);
  void Start(Voice& v, const AudioVoice& s, int volume);
  void Release(uint64_t id, Voice& v);
  bool Owns(uint64_t id, const Voice& v) const;
  // SDL_mixer's hook on the finished mix, on the audio thread.
  static void PostMix(void* self, Uint8* stream, int bytes);

  bool open_ = false;
  bool tried_ = false;
  int rate_ = kRate;
  std::map<std::string, Clip> clips_;
  // Rendering takes a while (a second of music some 8 ms, measuring a
  // track's level a quarter of a second), so a worker does it instead of
  // Play stalling the frame: every effect at start-up, the music as it plays.
  std::thread worker_;
  mutable std::mutex mutex_;  // guards wanted_, rendered_, music_ and stopWorker_
  std::condition_variable wake_;
  std::deque<std::string> wanted_;                      // asked for, not rendered yet
  std::map<std::string, std::vector<float>> rendered_;  // done (empty: cannot be made), not taken
  std::array<Music, kMusicVoices> music_;
  bool stopWorker_ = false;
  // The worker's own: a stream per track heard (its level is measured once;
  // its work memory goes while no voice plays it), and a stretch's samples.
  Streams streams_;
  std::vector<int16_t> stretch_;       // room for a whole stretch from Open on
  std::map<std::string, bool> asked_;  // main thread: clips handed to the worker (true: failed)
  std::map<uint64_t, Voice> voices_;   // by the audio list's voice id
  std::vector<uint64_t> owner_;        // which voice each channel was last given to
  std::unique_ptr<audio::Limiter> limiter_;  // used by the audio thread only, once open
};

}  // namespace groove
