// The recording's writer: one line per frame that had input, idle runs folded.
#include "hosts/common/InputRecorder.h"

#include <cstdio>

namespace groove::host {

// Writes input as text: a header, then the frames in order, with plain frames counted in idle_ and
// written as one line. Whatever writes another line flushes that count first, or the order of
// frames would be lost. Open has to succeed first; before it and after Close, Frame and Command do
// nothing.
bool InputRecorder::Open(const std::string& path, const Recording& header, std::string& error) {
  out_.open(path, std::ios::out | std::ios::trunc);
  if (!out_) {
    error = "cannot write the recording " + path;
    return false;
  }
  out_ << Recording::kMagic << " " << Recording::kVersion << "\n";
  out_ << "seed " << header.seed << "\n";
  out_ << "screen " << header.screenWidth << " " << header.screenHeight << "\n";
  if (!header.scene.empty()) out_ << "scene " << header.scene << "\n";
  for (const auto& [name, bytes] : header.files) {
    out_ << "file " << name;
    if (!bytes.empty()) {
      out_ << " ";
      char hex[3];
      for (uint8_t b : bytes) {
        std::snprintf(hex, sizeof hex, "%02x", b);
        out_ << hex;
      }
    }
    out_ << "\n";
  }
  out_ << "begin\n";
  out_.flush();
  width_ = header.screenWidth;
  height_ = header.screenHeight;
  return true;
}

// Three plain frames become "idle 3"; a count of zero writes nothing, so callers need not check.
void InputRecorder::FlushIdle() {
  if (idle_ > 0) out_ << "idle " << idle_ << "\n";
  idle_ = 0;
}

void InputRecorder::Frame(const Input& input, double dt, Recording::Focus focus) {
  if (!out_.is_open()) return;
  // The idle frames counted so far belong to the old size, so they go out before the new one.
  if (input.screenWidth() != width_ || input.screenHeight() != height_) {
    FlushIdle();
    width_ = input.screenWidth();
    height_ = input.screenHeight();
    out_ << "screen " << width_ << " " << height_ << "\n";
  }
  // An idle line carries no time step, so a frame counts as plain just when dt equals the default
  // exactly.
  bool empty = input.touches().empty() && !input.backKeyDown() &&
               focus == Recording::Focus::Unchanged && dt == Recording::kDefaultDt;
  if (empty) {
    ++idle_;
  } else {
    FlushIdle();
    frame_.dt = dt;
    frame_.back = input.backKeyDown();
    frame_.focus = focus;
    frame_.touches.assign(input.touches().begin(), input.touches().end());
    out_ << "frame" << Recording::FrameText(frame_) << "\n";
  }
  // Limits what a crash can lose; a long idle stretch may therefore span several idle lines.
  if (++sinceFlush_ >= kFlushFrames) {
    FlushIdle();
    out_.flush();
    sinceFlush_ = 0;
  }
}

void InputRecorder::Command(const std::string& text) {
  if (!out_.is_open()) return;
  FlushIdle();
  out_ << "do " << text << "\n";
  out_.flush();
}

void InputRecorder::Close() {
  if (!out_.is_open()) return;
  FlushIdle();
  out_ << "end\n";
  out_.close();
}

}  // namespace groove::host
