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
  stopWorker_ = true;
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
  worker_ = std::thread([this] { RenderAhead(); });
  return true;
}

void AudioMixer::RenderAhead() {
  std::vector<std::string> names = audio::Synth::ClipNames();
  std::stable_partition(names.begin(), names.end(),
                        [](const std::string& n) { return !audio::Synth::IsLoop(n); });
  for (const std::string& name : names) {
    if (stopWorker_) break;
    std::vector<float> samples;
    if (!RenderFloat(name, rate_, samples)) continue;
    std::lock_guard<std::mutex> lock(renderedMutex_);
    rendered_.emplace(name, std::move(samples));
  }
  workerDone_ = true;
}

const AudioMixer::Clip* AudioMixer::ClipFor(const std::string& name) {
  auto it = clips_.find(name);
  if (it != clips_.end()) return it->second.whole ? &it->second : nullptr;
  std::vector<float> samples;
  bool done = workerDone_;  // read before the look, so a clip finished meanwhile is not missed
  bool found = false;
  {
    std::lock_guard<std::mutex> lock(renderedMutex_);
    auto r = rendered_.find(name);
    if (r != rendered_.end()) {
      samples = std::move(r->second);
      rendered_.erase(r);
      found = true;
    }
  }
  if (!found && !done) return nullptr;  // still rendering: ask again next frame
  Clip& c = clips_[name];
  c.samples = std::move(samples);
  if ((!found && !RenderFloat(name, rate_, c.samples)) || c.samples.empty()) {
    std::fprintf(stderr, "groove: cannot synthesize clip %s\n", name.c_str());
    return nullptr;
  }
  c.whole = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(c.samples.data()),
                              static_cast<Uint32>(c.samples.size() * sizeof(float)));
  return c.whole ? &c : nullptr;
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
