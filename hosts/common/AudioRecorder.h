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

  static constexpr double kWindowSeconds = 5;  // the stretches the limiter's work is counted in

  // Limits the whole recording and writes it as 16-bit stereo; with rawPath,
  // also the plain sum before the limiter, as 32-bit float stereo (nothing of
  // it clipped, so it shows what the limiter had to do). False, with error
  // set, when a file cannot be written.
  bool Write(const std::string& path, std::string& error, const std::string& rawPath = "");

  double seconds() const { return static_cast<double>(music_.size() / 2) / kRate; }
  // Of the plain sum, before the limiter: its peak (1 is full scale) and how
  // many samples a plain 16-bit mixer would have clipped.
  float rawPeak() const { return rawPeak_; }
  long long rawClipped() const { return rawClipped_; }
  float peak() const { return peak_; }  // of what was written, after the limiter
  // The music and the effects apart, before the limiter: RMS over the
  // recording (silence included) and peak, 1 is full scale.
  float musicRms() const { return musicRms_; }
  float effectsRms() const { return effectsRms_; }
  float musicPeak() const { return musicPeak_; }
  float effectsPeak() const { return effectsPeak_; }
  // 5 s windows of the recording, and those in which the plain sum passed the
  // limiter's threshold (where it turns the level down).
  int windows() const { return windows_; }
  int limitedWindows() const { return limitedWindows_; }

 private:
  struct Voice {
    double position = 0;  // in frames of the clip
    bool seen = false;
  };
  const std::vector<float>* ClipFor(const std::string& name);

  std::vector<float> music_, effects_;  // interleaved stereo, full scale 1; the mix is their sum
  double due_ = 0;                      // frames owed to the recording, with the fraction
  std::map<std::string, std::vector<float>> clips_;
  std::map<uint64_t, Voice> voices_;  // by the audio list's voice id
  float rawPeak_ = 0, peak_ = 0;
  long long rawClipped_ = 0;
  float musicRms_ = 0, effectsRms_ = 0, musicPeak_ = 0, effectsPeak_ = 0;
  int windows_ = 0, limitedWindows_ = 0;
};

}  // namespace groove::host
