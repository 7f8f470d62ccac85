// Clip synthesis and the audio list to Web Audio voices.
#include "hosts/web/WebAudio.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

#include "engine/core/AssetLibrary.h"
#include "engine/core/LoadError.h"
#include "engine/platform/Files.h"

extern "C" {
// js/sound.js
int groove_js_audio_make(const char* names, int rate, int effects, const char* effectsFile,
                         const char* songs);
int groove_js_audio_clip_state(int number);
void groove_js_audio_clip(int number, const int16_t* interleaved, int frames, int rate);
void groove_js_audio_start(int voice, int clip, double offset, int loop, double gain);
void groove_js_audio_gain(int voice, double gain);
void groove_js_audio_stop(int voice);
void groove_js_music_ready(int number);
void groove_js_music_start(int voice, int clip, double offset, int loop, double gain, int frames);
int groove_js_music_due(int* wanted);
void groove_js_music_stretch(int voice, int from, const int16_t* interleaved, int frames);
}

namespace groove {
namespace {

// Each audio file's text is read here for the worker, which has no asset
// folder, and handed to the synthesizer as well. The synthesizer has by then
// read the asset folder's files itself (at its first use), which is where a
// file that cannot be read or is bad is reported, once; the worker is then
// handed none (empty), and both play without its clips.
std::string HandOver(const std::string& file, void (*load)(std::string_view, const std::string&)) {
  std::string text;
  bool loaded = Files::ReadPath(AssetLibrary().Resolve(file), file, text, nullptr,
                                AssetLibrary::kMaxFileBytes);
  try {
    if (loaded) load(text, file);
  } catch (const LoadError&) {
    loaded = false;
  }
  if (!loaded) text.clear();
  return text;
}

}  // namespace

void WebAudio::Open(int rate) {
  rate_ = rate;
  // The effects first: no song may take an effect's name.
  const std::string effects = HandOver(audio::Synth::kEffectsFile, &audio::Synth::LoadEffects);
  const std::string songs = HandOver(audio::Synth::kSongsFile, &audio::Synth::LoadSongs);
  names_ = audio::Synth::ClipNames();
  auto music = std::stable_partition(names_.begin(), names_.end(),
                                     [](const std::string& n) { return !audio::Synth::IsLoop(n); });
  effects_ = static_cast<std::size_t>(music - names_.begin());
  ready_.assign(names_.size(), 0);
  if (rate_ <= 0) return;
  std::string list;
  for (const std::string& name : names_) list += (list.empty() ? "" : "\n") + name;
  worker_ = groove_js_audio_make(list.c_str(), rate_, static_cast<int>(effects_), effects.c_str(),
                                 songs.c_str()) != 0;
}

bool WebAudio::WorkerMakes() {
  // Once the worker has failed, the page says so of any clip it did not
  // make (the last one is made last).
  if (worker_ && groove_js_audio_clip_state(static_cast<int>(names_.size())) == 3) worker_ = false;
  return worker_;
}

int WebAudio::ClipNumber(const std::string& name) const {
  for (size_t i = 0; i < names_.size(); ++i)
    if (names_[i] == name) return static_cast<int>(i) + 1;
  return 0;
}

bool WebAudio::Render(int number) {
  size_t i = static_cast<size_t>(number - 1);
  if (ready_[i]) return ready_[i] == 1;
  const std::string& name = names_[i];
  // The page holds what the worker made.
  const int state = groove_js_audio_clip_state(number);
  if (state == 1) {
    ready_[i] = 1;
    return true;
  }
  if (state == 2) {
    std::fprintf(stderr, "groove: cannot synthesize clip %s\n", name.c_str());
    ready_[i] = 2;
    return false;
  }
  if (state == 0 && worker_) return false;  // still being made
  worker_ = false;                          // made here from now on
  if (i >= effects_) {
    // A track is measured here, and streamed as it plays.
    if (rate_ <= 0 || !streams_.Open(name, rate_)) {
      std::fprintf(stderr, "groove: cannot stream music %s\n", name.c_str());
      ready_[i] = 2;
      return false;
    }
    groove_js_music_ready(number);
    ready_[i] = 1;
    return true;
  }
  if (rate_ <= 0 || !audio::Synth::Render(name, rate_, scratch_) || scratch_.empty()) {
    std::fprintf(stderr, "groove: cannot synthesize clip %s\n", name.c_str());
    ready_[i] = 2;
    return false;
  }
  groove_js_audio_clip(number, scratch_.data(), static_cast<int>(scratch_.size() / 2), rate_);
  ready_[i] = 1;
  std::vector<int16_t>().swap(scratch_);  // the samples live in the page now
  return true;
}

bool WebAudio::MakeStretch() {
  // The page tops up every track it streams (asking the worker, while there
  // is one) and names the stretch it wants from here.
  int wanted[4] = {0, 0, 0, 0};  // voice, clip, from, frames
  if (rate_ <= 0 || !groove_js_music_due(wanted)) return false;
  const int clip = wanted[1];
  if (clip < 1 || static_cast<std::size_t>(clip) > names_.size() || !Render(clip)) {
    groove_js_music_stretch(wanted[0], wanted[2], nullptr, 0);  // it cannot be streamed
    return true;
  }
  // A track whose start the worker made is opened here at its first
  // stretch from here, once the worker has stopped.
  const std::string& name = names_[static_cast<std::size_t>(clip - 1)];
  const std::size_t frames =
      streams_.Open(name, rate_) ? streams_.Read(name, wanted[2], wanted[3], scratch_) : 0;
  groove_js_music_stretch(wanted[0], wanted[2], scratch_.data(), static_cast<int>(frames));
  return true;
}

bool WebAudio::RenderNext() {
  if (MakeStretch()) return true;
  if (rate_ <= 0 || WorkerMakes()) return false;
  while (nextToRender_ < names_.size() && ready_[nextToRender_]) ++nextToRender_;
  if (nextToRender_ >= names_.size()) return false;
  Render(static_cast<int>(nextToRender_) + 1);
  return true;
}

WebAudio::Voice* WebAudio::Find(uint64_t id) {
  for (Voice& v : voices_)
    if (v.id == id) return &v;
  return nullptr;
}

void WebAudio::Stop(Voice& v) {
  if (v.started) groove_js_audio_stop(static_cast<int>(&v - voices_.data()));
  v = Voice{};
}

void WebAudio::Play(const AudioList& list) {
  if (rate_ <= 0) return;
  for (uint64_t id : list.stops)
    if (Voice* v = Find(id)) Stop(*v);
  // A voice of ours the list no longer has is over too.
  for (Voice& v : voices_)
    if (v.id != 0 && !list.Find(v.id)) Stop(v);
  for (const AudioVoice& a : list.voices) {
    if (!a.clip) continue;
    Voice* v = Find(a.id);
    if (!v) {
      v = Find(0);
      if (!v) continue;  // every voice is busy: this one is not heard
      v->id = a.id;
    }
    int slot = static_cast<int>(v - voices_.data());
    float gain = std::clamp(list.Gain(a), 0.f, 1.f);
    if (a.started && v->started) {
      groove_js_audio_stop(slot);  // a restart
      v->started = false;
    }
    if (v->started) {
      if (gain != v->gain) {
        v->gain = gain;
        groove_js_audio_gain(slot, static_cast<double>(gain));
      }
      continue;
    }
    int clip = ClipNumber(*a.clip);
    if (clip == 0) continue;
    const bool music = static_cast<std::size_t>(clip) > effects_;
    if (ready_[static_cast<size_t>(clip - 1)] == 2) continue;  // cannot be made, reported once
    // A track starts at once: the page plays it as its stretches come.
    if (!music && !Render(clip)) continue;
    double offset = static_cast<double>(a.StartOffset());
    if (!a.loop && offset >= audio::Synth::ClipLength(*a.clip)) continue;  // nothing left to hear
    v->started = true;
    v->gain = gain;
    if (music)
      groove_js_music_start(slot, clip, offset, a.loop ? 1 : 0, static_cast<double>(gain),
                            static_cast<int>(audio::Synth::ClipFrames(*a.clip, rate_)));
    else
      groove_js_audio_start(slot, clip, offset, a.loop ? 1 : 0, static_cast<double>(gain));
  }
}

void WebAudio::StopAll() {
  for (Voice& v : voices_)
    if (v.id != 0) Stop(v);
}

}  // namespace groove
