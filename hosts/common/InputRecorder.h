// Writes a recording as the game runs: the header first, then every frame's
// input, runs of empty frames folded into one "idle N" line. To a file, it
// flushes often, so a game that crashes or is killed still leaves a
// recording that replays up to its last second or so. In memory (a session
// kept for the player's problem report) it stops at a cap in bytes: what it
// keeps is the session's start, whole, up to the cap, which replays alike.
#pragma once

#include <cstddef>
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
  // Keeps the recording in memory instead, at most about capBytes of text
  // (the header's included; a frame line more at the most).
  void Keep(const Recording& header, size_t capBytes);
  bool open() const { return out_.is_open() || keeping_; }

  // The input the coming frame of dt seconds will read.
  void Frame(const Input& input, double dt, Recording::Focus focus = Recording::Focus::Unchanged);
  // A runner command that changes state between frames.
  void Command(const std::string& text);
  // Writes "end" and closes; a recording without it was cut short.
  void Close();

  // The kept recording as a whole file, ended as Close ends one; a
  // recording that reached its cap says at which frame in a comment.
  std::string Text() const;
  bool full() const { return full_; }

 private:
  void Header(const Recording& header);
  void FlushIdle();
  void Wrote();  // after each line: a kept recording checks its cap

  std::ofstream out_;
  bool keeping_ = false;
  size_t cap_ = 0;
  bool full_ = false;
  std::string text_;  // to a file: what is not written yet; kept: all of it
  int64_t idle_ = 0;
  int64_t frames_ = 0;
  int sinceFlush_ = 0;
  int width_ = 0, height_ = 0;
  Recording::Entry frame_;  // reused so a frame's line is built without a fresh entry
};

}  // namespace groove::host
