// Records what the game would sound like, without a sound card: after each
// frame it mixes, at the frame's length, every voice of the runtime's audio
// list, the way a host's mixer does, and at the end writes
// the mix through the limiter to a WAV file. The runner's --record-audio
// uses it to measure the mix of a scripted run (its peak before and after
// the limiter), which is how the clipping of stacked effects was found.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioList.h"

namespace groove::host {

class AudioRecorder {
 public:
  static constexpr int kRate = 48000;

  // The sound of the frame that has just run, `seconds` long.
  void Frame(const AudioList& list, double seconds);

  // Limits the whole recording and writes it as 16-bit stereo. False, with
  // error set, when the file cannot be written.
  bool Write(const std::string& path, std::string& error);

  double seconds() const { return static_cast<double>(mix_.size() / 2) / kRate; }
  // Of the plain sum, before the limiter: its peak (1 is full scale) and how
  // many samples a plain 16-bit mixer would have clipped.
  float rawPeak() const { return rawPeak_; }
  long long rawClipped() const { return rawClipped_; }
  float peak() const { return peak_; }  // of what was written, after the limiter

 private:
  struct Voice {
    double position = 0;  // in frames of the clip
    bool seen = false;
  };
  const std::vector<float>* ClipFor(const std::string& name);

  std::vector<float> mix_;  // interleaved stereo, full scale 1
  double due_ = 0;          // frames owed to the recording, with the fraction
  std::map<std::string, std::vector<float>> clips_;
  std::map<uint64_t, Voice> voices_;  // by the audio list's voice id
  float rawPeak_ = 0, peak_ = 0;
  long long rawClipped_ = 0;
};

}  // namespace groove::host
