// Clip rendering and the audio list turned into channel calls.
#include "hosts/desktop/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/audio/Synth.h"

namespace groove {

namespace {
int MixVolume(float v) {
  return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * MIX_MAX_VOLUME));
}
bool RenderFloat(const std::string& name, int rate, std::vector<float>& out) {
  std::vector<int16_t> pcm;
  out.clear();
  if (!audio::Synth::Render(name, rate, pcm)) return false;
  out.resize(pcm.size());
  for (std::size_t i = 0; i < pcm.size(); ++i) out[i] = static_cast<float>(pcm[i]) / 32768.f;
  return true;
}
}  // namespace

AudioMixer::~AudioMixer() {
  Close();
}

void AudioMixer::Close() {
  {
    std::lock_guard<std::mutex> lock(renderedMutex_);
    stopWorker_ = true;
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
  if (!open_) return;
  Mix_SetPostMix(nullptr, nullptr);
  StopAll();
  for (auto& [name, clip] : clips_)
    if (clip.whole) Mix_FreeChunk(clip.whole);
  clips_.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  open_ = false;
}

bool AudioMixer::Open() {
  if (tried_) return open_;
  tried_ = true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    std::fprintf(stderr, "groove: no audio device (%s): running silently\n", SDL_GetError());
    return false;
  }
  // No format changes allowed: SDL converts, so clips render once at our rate.
  // Floats, because SDL adds float channels without clamping: the limiter
  // then sees the true sum and bends it, where 16-bit mixing would clip it.
  if (Mix_OpenAudioDevice(kRate, AUDIO_F32SYS, 2, 1024, nullptr, 0) != 0) {
    std::fprintf(stderr, "groove: no audio device (%s): running silently\n", Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  int freq = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&freq, &format, &channels);
  rate_ = freq > 0 ? freq : kRate;
  Mix_AllocateChannels(kChannels);
  owner_.assign(kChannels, 0);
  limiter_ = std::make_unique<audio::Limiter>(rate_);
  Mix_SetPostMix(&AudioMixer::PostMix, this);
  open_ = true;
  worker_ = std::thread([this] { RenderWanted(); });
  for (const std::string& name : audio::Synth::ClipNames())
    if (!audio::Synth::IsLoop(name)) Ask(name);  // the effects are small and come suddenly
  return true;
}

void AudioMixer::Ask(const std::string& name) {
  if (asked_.count(name)) return;
  asked_.emplace(name, false);
  {
    std::lock_guard<std::mutex> lock(renderedMutex_);
    wanted_.push_back(name);
  }
  wake_.notify_one();
}

void AudioMixer::RenderWanted() {
  std::unique_lock<std::mutex> lock(renderedMutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopWorker_ || !wanted_.empty(); });
    if (stopWorker_) return;
    std::string name = std::move(wanted_.front());
    wanted_.pop_front();
    lock.unlock();
    std::vector<float> samples;
    RenderFloat(name, rate_, samples);  // left empty when it cannot be made
    lock.lock();
    rendered_.insert_or_assign(std::move(name), std::move(samples));
  }
}

const AudioMixer::Clip* AudioMixer::ClipFor(const std::string& name) {
  auto it = clips_.find(name);
  if (it != clips_.end()) return &it->second;
  auto asked = asked_.find(name);
  if (asked == asked_.end()) {
    Ask(name);
    return nullptr;  // rendering: asked again next frame
  }
  if (asked->second) return nullptr;  // cannot be made, already reported
  std::vector<float> samples;
  {
    std::lock_guard<std::mutex> lock(renderedMutex_);
    auto r = rendered_.find(name);
    if (r == rendered_.end()) return nullptr;  // still rendering
    samples = std::move(r->second);
    rendered_.erase(r);
  }
  Mix_Chunk* whole = samples.empty()
                         ? nullptr
                         : Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(samples.data()),
                                             static_cast<Uint32>(samples.size() * sizeof(float)));
  if (!whole) {
    std::fprintf(stderr, "groove: cannot synthesize clip %s\n", name.c_str());
    asked->second = true;
    return nullptr;
  }
  Clip& c = clips_[name];
  c.samples = std::move(samples);  // the chunk points into the buffer, which the move keeps
  c.whole = whole;
  c.music = audio::Synth::IsLoop(name);
  return &c;
}

void AudioMixer::LetUnusedMusicGo(const AudioList& list) {
  auto named = [&](const std::string& name) {
    for (const AudioVoice& s : list.voices)
      if (s.clip && *s.clip == name) return true;
    return false;
  };
  // Every voice the list no longer names has been released by now, so no
  // channel plays from a track that goes.
  for (auto it = clips_.begin(); it != clips_.end();) {
    if (it->second.music && !named(it->first)) {
      Mix_FreeChunk(it->second.whole);
      asked_.erase(it->first);
      it = clips_.erase(it);
    } else {
      ++it;
    }
  }
  // A track rendered for a voice that stopped before it was ready.
  std::lock_guard<std::mutex> lock(renderedMutex_);
  for (auto it = rendered_.begin(); it != rendered_.end();) {
    if (audio::Synth::IsLoop(it->first) && !named(it->first)) {
      asked_.erase(it->first);
      it = rendered_.erase(it);
    } else {
      ++it;
    }
  }
}

void AudioMixer::PostMix(void* self, Uint8* stream, int bytes) {
  auto* mixer = static_cast<AudioMixer*>(self);
  if (!mixer->limiter_ || bytes <= 0) return;
  mixer->limiter_->Process(reinterpret_cast<float*>(stream),
                           static_cast<std::size_t>(bytes) / (2 * sizeof(float)));
}

bool AudioMixer::Owns(uint64_t id, const Voice& v) const {
  return v.channel >= 0 && static_cast<size_t>(v.channel) < owner_.size() &&
         owner_[static_cast<size_t>(v.channel)] == id;
}

void AudioMixer::Release(uint64_t id, Voice& v) {
  if (Owns(id, v)) {
    Mix_HaltChannel(v.channel);
    owner_[static_cast<size_t>(v.channel)] = 0;
  }
  v.channel = -1;
  if (v.tail) {
    Mix_FreeChunk(v.tail);  // does not free the clip's samples: they belong to the clip
    v.tail = nullptr;
  }
  v.loopAfterTail = false;
}

void AudioMixer::Start(Voice& v, const AudioVoice& s, int volume) {
  const Clip* clip = ClipFor(*s.clip);
  if (!clip) return;
  size_t frames = clip->samples.size() / 2;
  auto offset = static_cast<size_t>(static_cast<double>(s.StartOffset()) * rate_);
  if (offset >= frames) {
    if (!s.loop) return;  // its time is past the end: nothing left to hear
    offset %= frames;
  }
  Mix_Chunk* chunk = clip->whole;
  int loops = s.loop ? -1 : 0;
  if (offset > 0) {
    // A view into the clip's samples from the offset; a loop goes on whole
    // once this first, shorter pass has played.
    v.tail = Mix_QuickLoad_RAW(
        reinterpret_cast<Uint8*>(const_cast<float*>(clip->samples.data() + offset * 2)),
        static_cast<Uint32>((frames - offset) * 2 * sizeof(float)));
    if (!v.tail) return;
    chunk = v.tail;
    loops = 0;
    v.loopAfterTail = s.loop;
  }
  int ch = Mix_PlayChannel(-1, chunk, loops);
  if (ch < 0 || static_cast<size_t>(ch) >= owner_.size()) {
    if (v.tail) Mix_FreeChunk(v.tail);
    v.tail = nullptr;
    v.loopAfterTail = false;
    return;  // every channel is busy: tried again next frame, at the time reached then
  }
  Mix_Volume(ch, volume);
  v.channel = ch;
  owner_[static_cast<size_t>(ch)] = s.id;
}

void AudioMixer::Play(const AudioList& list) {
  if (!open_) return;
  // Stops first: a restart is a stop and a start of the same voice.
  for (uint64_t id : list.stops) {
    auto it = voices_.find(id);
    if (it == voices_.end()) continue;
    Release(id, it->second);
    voices_.erase(it);
  }
  for (auto& [id, v] : voices_) v.seen = false;
  for (const AudioVoice& s : list.voices) {
    Voice& v = voices_[s.id];
    v.seen = true;
    const int volume = MixVolume(list.Gain(s));
    if (v.channel < 0) {
      // Not started yet, or not managed yet (clip still rendering, every
      // channel busy): started now, at the time the runtime has reached.
      Start(v, s, volume);
      continue;
    }
    if (!Owns(s.id, v)) continue;  // played out and its channel went to someone else
    if (Mix_Playing(v.channel)) {
      Mix_Volume(v.channel, volume);
      continue;
    }
    if (!v.loopAfterTail) continue;  // a one-shot that has finished
    // The first pass of a loop from an offset is over: on with the whole clip.
    Mix_FreeChunk(v.tail);
    v.tail = nullptr;
    v.loopAfterTail = false;
    const Clip* clip = ClipFor(*s.clip);
    if (clip && Mix_PlayChannel(v.channel, clip->whole, -1) >= 0) Mix_Volume(v.channel, volume);
  }
  // Whatever the list no longer names is over too.
  for (auto it = voices_.begin(); it != voices_.end();) {
    if (!it->second.seen) {
      Release(it->first, it->second);
      it = voices_.erase(it);
    } else {
      ++it;
    }
  }
  LetUnusedMusicGo(list);
}

void AudioMixer::StopAll() {
  for (auto& [id, v] : voices_) Release(id, v);
  voices_.clear();
}

int AudioMixer::Sounding() const {
  int n = 0;
  for (const auto& [id, v] : voices_)
    if (Owns(id, v) && Mix_Playing(v.channel)) ++n;
  return n;
}

}  // namespace groove
