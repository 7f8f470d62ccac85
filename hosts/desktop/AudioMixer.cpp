// Clip rendering and the audio list turned into channel calls.
#include "hosts/desktop/AudioMixer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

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
    std::lock_guard<std::mutex> lock(mutex_);
    stopWorker_ = true;
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
  if (!open_) return;
  Mix_HookMusic(nullptr, nullptr);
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
  stretch_.reserve(static_cast<std::size_t>(kStretchSeconds * rate_) * 2);
  limiter_ = std::make_unique<audio::Limiter>(rate_);
  Mix_HookMusic(&AudioMixer::MixMusic, this);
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
    std::lock_guard<std::mutex> lock(mutex_);
    wanted_.push_back(name);
  }
  wake_.notify_one();
}

void AudioMixer::RenderWanted() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    if (stopWorker_) return;
    if (!wanted_.empty()) {
      std::string name = std::move(wanted_.front());
      wanted_.pop_front();
      lock.unlock();
      std::vector<float> samples;
      RenderFloat(name, rate_, samples);  // left empty when it cannot be made
      lock.lock();
      rendered_.insert_or_assign(std::move(name), std::move(samples));
      continue;
    }
    if (MakeStretch(lock)) continue;
    // A stream no voice plays gives its work memory back.
    for (auto& [name, stream] : streams_) {
      bool heard = false;
      for (const Music& m : music_) heard = heard || (m.voice && m.clip == name);
      if (!heard) stream.Trim();
    }
    bool streaming = false;
    for (const Music& m : music_) streaming = streaming || (m.voice && !m.ended);
    // The audio thread does not wake the worker: while music streams it
    // looks again in a tenth of the ring's lead, soon enough to keep it full.
    if (streaming)
      wake_.wait_for(lock, std::chrono::duration<double>(kStretchSeconds / 10));
    else
      wake_.wait(lock);
  }
}

bool AudioMixer::MakeStretch(std::unique_lock<std::mutex>& lock) {
  const auto stretch = static_cast<std::size_t>(kStretchSeconds * rate_);
  const auto ahead = static_cast<std::size_t>(kAheadSeconds * rate_);
  Music* due = nullptr;
  for (Music& m : music_)
    if (m.voice && !m.ended && m.queued + stretch <= ahead && (!due || m.queued < due->queued))
      due = &m;
  if (!due) return false;
  // The lookup by name is made once a voice: the map is the worker's own,
  // and its entries stay where they are.
  if (!due->stream) due->stream = &*streams_.try_emplace(due->clip).first;
  const std::string& clip = due->stream->first;
  audio::MusicStream& stream = due->stream->second;
  const uint32_t generation = due->generation;
  const long long from = due->next;
  const auto frames = static_cast<std::size_t>(std::min<long long>(
      static_cast<long long>(stretch), due->loop ? due->frames : due->frames - from));
  lock.unlock();
  bool made = stream.isOpen() || stream.Open(clip, rate_);
  if (made) {
    stretch_.resize(frames * 2);
    stream.Read(from, frames, stretch_.data());
  }
  lock.lock();
  if (due->generation != generation) return true;  // stopped or moved on meanwhile
  if (!made) {
    std::fprintf(stderr, "groove: cannot stream music %s\n", clip.c_str());
    due->ended = true;
    return true;
  }
  const std::size_t size = due->ring.size() / 2;
  for (std::size_t i = 0, at = (due->head + due->queued) % size; i < frames;
       ++i, at = at + 1 == size ? 0 : at + 1) {
    due->ring[2 * at] = stretch_[2 * i];
    due->ring[2 * at + 1] = stretch_[2 * i + 1];
  }
  due->queued += frames;
  due->next = from + static_cast<long long>(frames);
  if (due->next >= due->frames) {
    if (due->loop)
      due->next -= due->frames;
    else
      due->ended = true;
  }
  return true;
}

void AudioMixer::MixMusic(void* self, Uint8* stream, int bytes) {
  auto* mixer = static_cast<AudioMixer*>(self);
  if (bytes <= 0) return;
  auto* out = reinterpret_cast<float*>(stream);  // silence already: music is mixed in first
  const std::size_t wanted = static_cast<std::size_t>(bytes) / (2 * sizeof(float));
  std::lock_guard<std::mutex> lock(mixer->mutex_);
  for (Music& m : mixer->music_) {
    if (!m.playing) continue;
    const std::size_t size = m.ring.size() / 2;
    const std::size_t n = std::min(wanted, m.queued);  // short only if the worker fell behind
    const float gain = m.gain / 32768.f;
    for (std::size_t i = 0, at = m.head; i < n; ++i, at = at + 1 == size ? 0 : at + 1) {
      out[2 * i] += static_cast<float>(m.ring[2 * at]) * gain;
      out[2 * i + 1] += static_cast<float>(m.ring[2 * at + 1]) * gain;
    }
    m.head = (m.head + n) % size;
    m.queued -= n;
    m.queuedFrom += static_cast<long long>(n);
    if (m.loop && m.queuedFrom >= m.frames) m.queuedFrom -= m.frames;
    if (m.ended && m.queued == 0) m.playing = false;  // a track played once has played out
  }
}

AudioMixer::Music* AudioMixer::MusicOf(uint64_t id) {
  for (Music& m : music_)
    if (m.voice == id) return &m;
  return nullptr;
}

void AudioMixer::StopMusic(Music& m) {
  m.voice = 0;
  m.stream = nullptr;
  m.playing = false;
  m.queued = 0;
  ++m.generation;
  std::vector<int16_t>().swap(m.ring);
}

void AudioMixer::PlayMusic(const AudioVoice& s, float gain) {
  std::lock_guard<std::mutex> lock(mutex_);
  Music* m = MusicOf(s.id);
  if (m) {
    m->gain = gain;
    if (m->playing || m->queued == 0) return;  // what a frame of steady music comes to
  }
  const long long frames = m ? m->frames : audio::Synth::ClipFrames(*s.clip, rate_);
  if (frames <= 0) return;
  auto offset = static_cast<long long>(static_cast<double>(s.StartOffset()) * rate_);
  if (s.loop) offset %= frames;
  if (!m) {
    if (offset >= frames) return;  // played once and past its end: nothing left to hear
    for (Music& free : music_)
      if (!free.voice && !m) m = &free;
    if (!m) return;  // every music voice is taken: tried again next frame
    m->voice = s.id;
    m->clip = *s.clip;
    m->stream = nullptr;
    m->loop = s.loop;
    m->frames = frames;
    m->ring.assign(static_cast<std::size_t>(kAheadSeconds * rate_) * 2, 0);
    m->head = 0;
    m->queued = 0;
    m->queuedFrom = m->next = offset;
    m->ended = false;
    m->playing = false;
    ++m->generation;
    m->gain = gain;
    wake_.notify_one();
    return;  // its first stretch is not made yet
  }
  // The first stretch is ready: it starts where the runtime has reached by
  // now, since time went on while it was made.
  long long late = offset - m->queuedFrom;
  if (m->loop && late < 0) late += frames;
  if (late >= 0 && static_cast<std::size_t>(late) < m->queued) {
    const std::size_t size = m->ring.size() / 2;
    m->head = (m->head + static_cast<std::size_t>(late)) % size;
    m->queued -= static_cast<std::size_t>(late);
    m->queuedFrom = offset;
    m->playing = true;
    return;
  }
  // Made too slowly to catch up with (measuring the track's level the first
  // time takes longest): made again from here.
  m->queued = 0;
  m->head = 0;
  m->queuedFrom = m->next = offset;
  m->ended = false;
  ++m->generation;
  wake_.notify_one();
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
    std::lock_guard<std::mutex> lock(mutex_);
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
  return &c;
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
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (Music& m : music_) {
      bool named = false;
      for (const AudioVoice& s : list.voices) named = named || s.id == m.voice;
      for (uint64_t id : list.stops) named = named && id != m.voice;
      if (m.voice && !named) StopMusic(m);
    }
  }
  for (uint64_t id : list.stops) {
    auto it = voices_.find(id);
    if (it == voices_.end()) continue;
    Release(id, it->second);
    voices_.erase(it);
  }
  for (auto& [id, v] : voices_) v.seen = false;
  for (const AudioVoice& s : list.voices) {
    if (s.clip && audio::Synth::IsLoop(*s.clip)) {
      PlayMusic(s, std::clamp(list.Gain(s), 0.f, 1.f));
      continue;
    }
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
  std::lock_guard<std::mutex> lock(mutex_);
  for (Music& m : music_) StopMusic(m);
}

int AudioMixer::Sounding() const {
  int n = 0;
  for (const auto& [id, v] : voices_)
    if (Owns(id, v) && Mix_Playing(v.channel)) ++n;
  std::lock_guard<std::mutex> lock(mutex_);
  for (const Music& m : music_) n += m.playing;
  return n;
}

int AudioMixer::ClipsHeld() const {
  int n = static_cast<int>(clips_.size());
  std::lock_guard<std::mutex> lock(mutex_);
  for (const Music& m : music_) n += m.voice != 0;
  return n;
}

}  // namespace groove
