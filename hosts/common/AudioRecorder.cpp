// Offline mixing of the runtime's audio list, frame by frame.
#include "hosts/common/AudioRecorder.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "engine/audio/Limiter.h"
#include "engine/audio/Synth.h"

namespace groove::host {

const std::vector<float>* AudioRecorder::ClipFor(const std::string& name) {
  auto it = clips_.find(name);
  if (it == clips_.end()) {
    std::vector<int16_t> pcm;
    std::vector<float> clip;
    if (audio::Synth::Render(name, kRate, pcm)) {
      clip.resize(pcm.size());
      for (std::size_t i = 0; i < pcm.size(); ++i) clip[i] = static_cast<float>(pcm[i]) / 32768.f;
    }
    it = clips_.emplace(name, std::move(clip)).first;
  }
  return it->second.empty() ? nullptr : &it->second;
}

void AudioRecorder::Frame(const AudioList& list, double seconds) {
  due_ += seconds * kRate;
  const auto frames = static_cast<std::size_t>(due_);
  due_ -= static_cast<double>(frames);
  const std::size_t at = mix_.size();
  mix_.resize(at + frames * 2, 0.f);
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
    auto pos = static_cast<std::size_t>(v.position);
    for (std::size_t f = 0; f < frames; ++f, ++pos) {
      if (pos >= length) {
        if (!s.loop) break;
        pos = 0;
      }
      mix_[at + 2 * f] += volume * (*clip)[2 * pos];
      mix_[at + 2 * f + 1] += volume * (*clip)[2 * pos + 1];
    }
    v.position = static_cast<double>(pos);
  }
  std::erase_if(voices_, [](const auto& entry) { return !entry.second.seen; });
}

namespace {
void PutLe(std::ofstream& out, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
}
}  // namespace

bool AudioRecorder::Write(const std::string& path, std::string& error) {
  rawPeak_ = 0;
  rawClipped_ = 0;
  for (float v : mix_) {
    rawPeak_ = std::max(rawPeak_, std::abs(v));
    if (std::abs(v) >= 1.f) ++rawClipped_;
  }
  audio::Limiter limiter(kRate);
  limiter.Process(mix_.data(), mix_.size() / 2);
  peak_ = 0;
  for (float v : mix_) peak_ = std::max(peak_, std::abs(v));

  std::ofstream out(path, std::ios::binary);
  if (!out) {
    error = "cannot write " + path;
    return false;
  }
  const auto dataBytes = static_cast<std::uint32_t>(mix_.size() * 2);
  out.write("RIFF", 4);
  PutLe(out, 36 + dataBytes, 4);
  out.write("WAVEfmt ", 8);
  PutLe(out, 16, 4);
  PutLe(out, 1, 2);  // PCM
  PutLe(out, 2, 2);  // stereo
  PutLe(out, kRate, 4);
  PutLe(out, kRate * 4, 4);
  PutLe(out, 4, 2);
  PutLe(out, 16, 2);
  out.write("data", 4);
  PutLe(out, dataBytes, 4);
  for (float v : mix_) {
    const auto s = static_cast<int16_t>(std::lround(std::clamp(v, -1.f, 1.f) * 32767.f));
    PutLe(out, static_cast<std::uint16_t>(s), 2);
  }
  if (!out) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace groove::host
