// Offline mixing of the runtime's audio list, frame by frame.
#include "hosts/common/AudioRecorder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/audio/Limiter.h"
#include "engine/audio/Synth.h"
#include "engine/audio/WavFile.h"

namespace groove::host {

// Builds the whole recording in memory: each Frame call appends its stretch of stereo samples and
// adds the listed voices into it, rendering clips on first use. Voice positions carry over between
// calls, so frames must come in order. Write then measures, limits and converts the result.
const std::vector<float>* AudioRecorder::ClipFor(const std::string& name) {
  auto it = clips_.find(name);
  if (it == clips_.end()) {
    std::vector<int16_t> pcm;
    std::vector<float> clip;
    if (audio::Synth::Render(name, kRate, pcm)) {
      clip.resize(pcm.size());
      for (std::size_t i = 0; i < pcm.size(); ++i) clip[i] = static_cast<float>(pcm[i]) / 32768.f;
    }
    // A name that fails to render is kept as an empty clip, so it is not tried again.
    it = clips_.emplace(name, std::move(clip)).first;
  }
  return it->second.empty() ? nullptr : &it->second;
}

void AudioRecorder::Frame(const AudioList& list, double seconds) {
  due_ += seconds * kRate;
  const auto frames = static_cast<std::size_t>(due_);
  due_ -= static_cast<double>(frames);
  const std::size_t at = music_.size();
  music_.resize(at + frames * 2, 0.f);
  effects_.resize(at + frames * 2, 0.f);
  for (uint64_t id : list.stops) voices_.erase(id);
  for (auto& [id, v] : voices_) v.seen = false;
  for (const AudioVoice& s : list.voices) {
    const std::vector<float>* clip = ClipFor(*s.clip);
    if (!clip) continue;
    auto [it, fresh] = voices_.try_emplace(s.id);
    Voice& v = it->second;
    v.seen = true;
    // The runtime's time is where the source got to by the frame's end.
    if (fresh) v.position = std::max(0.0, static_cast<double>(s.time) * kRate - frames);
    const std::size_t length = clip->size() / 2;
    const float volume = list.Gain(s);
    std::vector<float>& bus = s.music ? music_ : effects_;
    auto pos = static_cast<std::size_t>(v.position);
    for (std::size_t f = 0; f < frames; ++f, ++pos) {
      if (pos >= length) {
        if (!s.loop) break;
        pos = 0;
      }
      bus[at + 2 * f] += volume * (*clip)[2 * pos];
      bus[at + 2 * f + 1] += volume * (*clip)[2 * pos + 1];
    }
    v.position = static_cast<double>(pos);
  }
  std::erase_if(voices_, [](const auto& entry) { return !entry.second.seen; });
}

namespace {
float Rms(const std::vector<float>& v) {
  double sum = 0;
  for (float x : v) sum += static_cast<double>(x) * x;
  return v.empty() ? 0.f : static_cast<float>(std::sqrt(sum / static_cast<double>(v.size())));
}
float Peak(const std::vector<float>& v) {
  float p = 0;
  for (float x : v) p = std::max(p, std::abs(x));
  return p;
}

}  // namespace

bool AudioRecorder::Write(const std::string& path, std::string& error, const std::string& rawPath) {
  musicRms_ = Rms(music_);
  effectsRms_ = Rms(effects_);
  musicPeak_ = Peak(music_);
  effectsPeak_ = Peak(effects_);
  std::vector<float> mix(music_.size());
  for (std::size_t k = 0; k < mix.size(); ++k) mix[k] = music_[k] + effects_[k];
  rawPeak_ = 0;
  rawClipped_ = 0;
  for (float v : mix) {
    rawPeak_ = std::max(rawPeak_, std::abs(v));
    if (std::abs(v) >= 1.f) ++rawClipped_;
  }
  audio::Limiter limiter(kRate);
  const float threshold = limiter.settings().threshold;
  const auto window = static_cast<std::size_t>(kWindowSeconds * kRate) * 2;
  windows_ = limitedWindows_ = 0;
  for (std::size_t from = 0; from < mix.size(); from += window) {
    const std::size_t to = std::min(mix.size(), from + window);
    float p = 0;
    for (std::size_t k = from; k < to; ++k) p = std::max(p, std::abs(mix[k]));
    ++windows_;
    limitedWindows_ += p > threshold ? 1 : 0;
  }
  if (!rawPath.empty() && !audio::WriteStereoWav(rawPath, kRate, mix)) {
    error = "cannot write " + rawPath;
    return false;
  }
  limiter.Process(mix.data(), mix.size() / 2);
  peak_ = Peak(mix);

  std::vector<int16_t> pcm(mix.size());
  for (std::size_t k = 0; k < mix.size(); ++k)
    pcm[k] = static_cast<int16_t>(std::lround(std::clamp(mix[k], -1.f, 1.f) * 32767.f));
  if (!audio::WriteStereoWav16(path, kRate, pcm)) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace groove::host
