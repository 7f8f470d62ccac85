// Clip synthesis and per-frame voice reconciliation.
#include "hosts/web/WebAudio.h"

#include <algorithm>
#include <cstdio>

#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "engine/core/Scene.h"

extern "C" {
void groove_js_audio_clip(int number, const int16_t* interleaved, int frames, int rate, int loop);
void groove_js_audio_start(int voice, int clip, double offset, int loop, double volume);
void groove_js_audio_volume(int voice, double volume);
void groove_js_audio_stop(int voice);
}

namespace groove {

namespace {
uint64_t IdOf(const AudioSource& s) {
  return (static_cast<uint64_t>(s.SlotIndex()) << 32) | (static_cast<uint64_t>(s.Generation()) + 1);
}
}  // namespace

void WebAudio::Open(int rate) {
  rate_ = rate;
  names_ = audio::Synth::ClipNames();
  std::stable_partition(names_.begin(), names_.end(),
                        [](const std::string& n) { return !audio::Synth::IsLoop(n); });
  ready_.assign(names_.size(), 0);
}

int WebAudio::ClipNumber(const std::string& name) {
  for (size_t i = 0; i < names_.size(); ++i)
    if (names_[i] == name) return static_cast<int>(i) + 1;
  return 0;
}

int WebAudio::clipsReady() const {
  return static_cast<int>(std::count(ready_.begin(), ready_.end(), 1));
}

bool WebAudio::Render(int number) {
  size_t i = static_cast<size_t>(number - 1);
  if (ready_[i]) return ready_[i] == 1;
  const std::string& name = names_[i];
  if (rate_ <= 0 || !audio::Synth::Render(name, rate_, scratch_) || scratch_.empty()) {
    std::fprintf(stderr, "groove: cannot synthesize clip %s\n", name.c_str());
    ready_[i] = 2;
    return false;
  }
  groove_js_audio_clip(number, scratch_.data(), static_cast<int>(scratch_.size() / 2), rate_,
                       audio::Synth::IsLoop(name) ? 1 : 0);
  ready_[i] = 1;
  // The music is long: its samples live in the page now, not twice.
  std::vector<int16_t>().swap(scratch_);
  return true;
}

bool WebAudio::RenderNext() {
  if (rate_ <= 0) return false;
  while (nextToRender_ < names_.size() && ready_[nextToRender_]) ++nextToRender_;
  if (nextToRender_ >= names_.size()) return false;
  Render(static_cast<int>(nextToRender_) + 1);
  return true;
}

WebAudio::Voice* WebAudio::VoiceFor(uint64_t source, bool& fresh) {
  fresh = false;
  Voice* free = nullptr;
  for (Voice& v : voices_) {
    if (v.source == source) return &v;
    if (!free && v.source == 0) free = &v;
  }
  if (free) {
    *free = Voice{};
    free->source = source;
    fresh = true;
  }
  return free;
}

void WebAudio::Sync(Scene* scene) {
  if (rate_ <= 0) return;
  for (Voice& v : voices_) v.seen = false;
  if (scene) {
    for (AudioSource* s : scene->audioSources) {
      if (!s || !s->isPlaying || s->clip.empty() || !s->IsActiveAndEnabled()) continue;
      bool fresh = false;
      Voice* v = VoiceFor(IdOf(*s), fresh);
      if (!v) continue;  // every voice is busy: the sound is not heard
      v->seen = true;
      int voice = static_cast<int>(v - voices_.data());
      if (!fresh && v->serial != s->playSerial) {
        groove_js_audio_stop(voice);
        v->started = false;
      }
      v->serial = s->playSerial;
      if (v->started) {
        if (v->volume != s->volume) {
          v->volume = s->volume;
          groove_js_audio_volume(voice, static_cast<double>(std::clamp(s->volume, 0.f, 1.f)));
        }
        continue;
      }
      int clip = ClipNumber(s->clip.name);
      if (clip == 0) continue;
      // An effect not made yet is made now (they are short); the music waits
      // for its turn and then starts where the source has got to.
      if (!ready_[static_cast<size_t>(clip - 1)] && audio::Synth::IsLoop(s->clip.name)) continue;
      if (!Render(clip)) continue;
      double length = audio::Synth::ClipLength(s->clip.name);
      double offset = s->time >= kOffsetSlack ? static_cast<double>(s->time) : 0.0;
      if (offset >= length && !s->loop) continue;  // past its end: nothing left to hear
      v->started = true;
      v->volume = s->volume;
      groove_js_audio_start(voice, clip, offset, s->loop ? 1 : 0,
                            static_cast<double>(std::clamp(s->volume, 0.f, 1.f)));
    }
  }
  for (Voice& v : voices_) {
    if (v.source == 0 || v.seen) continue;
    if (v.started) groove_js_audio_stop(static_cast<int>(&v - voices_.data()));
    v = Voice{};
  }
}

void WebAudio::StopAll() {
  for (Voice& v : voices_) {
    if (v.source != 0 && v.started) groove_js_audio_stop(static_cast<int>(&v - voices_.data()));
    v = Voice{};
  }
}

}  // namespace groove
