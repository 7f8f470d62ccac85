// Writes a recording as the game runs: the header first, then every frame's
// input, runs of empty frames folded into one "idle N" line. It flushes
// often, so a game that crashes or is killed still leaves a recording that
// replays up to its last second or so.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>

#include "engine/platform/Input.h"
#include "hosts/common/Recording.h"

namespace groove::host {

class InputRecorder {
 public:
  static constexpr int kFlushFrames = 60;

  ~InputRecorder() { Close(); }

  // header gives the seed, screen, scene and data files; its entries are ignored.
  bool Open(const std::string& path, const Recording& header, std::string& error);
  bool open() const { return out_.is_open(); }

  // The input the coming frame of dt seconds will read.
  void Frame(const Input& input, double dt, Recording::Focus focus = Recording::Focus::Unchanged);
  // A runner command that changes state between frames.
  void Command(const std::string& text);
  // Writes "end" and closes; a recording without it was cut short.
  void Close();

 private:
  void FlushIdle();

  std::ofstream out_;
  int64_t idle_ = 0;
  int sinceFlush_ = 0;
  int width_ = 0, height_ = 0;
  Recording::Entry frame_;  // reused so a frame's line is built without a fresh entry
};

}  // namespace groove::host
