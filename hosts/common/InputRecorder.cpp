// The recording's writer: one line per frame that had input, idle runs folded.
#include "hosts/common/InputRecorder.h"

#include <cstdio>

namespace groove::host {

namespace {
// A kept recording starts with room for a few minutes of play.
constexpr size_t kFirstRoom = 64u << 10;
}  // namespace

void InputRecorder::Header(const Recording& header) {
  text_.clear();
  text_ += std::string(Recording::kMagic) + " " + std::to_string(Recording::kVersion) + "\n";
  text_ += "seed " + std::to_string(header.seed) + "\n";
  text_ += "screen " + std::to_string(header.screenWidth) + " " +
           std::to_string(header.screenHeight) + "\n";
  if (!header.scene.empty()) text_ += "scene " + header.scene + "\n";
  for (const auto& [name, bytes] : header.files) {
    text_ += "file " + name;
    if (!bytes.empty()) {
      text_ += ' ';
      char hex[3];
      for (uint8_t b : bytes) {
        std::snprintf(hex, sizeof hex, "%02x", b);
        text_.append(hex, 2);
      }
    }
    text_ += '\n';
  }
  text_ += "begin\n";
  width_ = header.screenWidth;
  height_ = header.screenHeight;
  idle_ = frames_ = 0;
  sinceFlush_ = 0;
  full_ = false;
}

bool InputRecorder::Open(const std::string& path, const Recording& header, std::string& error) {
  out_.open(path, std::ios::out | std::ios::trunc);
  if (!out_) {
    error = "cannot write the recording " + path;
    return false;
  }
  Header(header);
  out_ << text_;
  out_.flush();
  text_.clear();
  return true;
}

void InputRecorder::Keep(const Recording& header, size_t capBytes) {
  keeping_ = true;
  cap_ = capBytes;
  text_.reserve(kFirstRoom);
  Header(header);
  Wrote();
}

void InputRecorder::Wrote() {
  if (keeping_ && text_.size() >= cap_) full_ = true;
}

void InputRecorder::FlushIdle() {
  if (idle_ > 0) {
    char line[32];
    const int n = std::snprintf(line, sizeof line, "idle %lld\n", static_cast<long long>(idle_));
    text_.append(line, static_cast<size_t>(n));
    Wrote();
  }
  idle_ = 0;
}

void InputRecorder::Frame(const Input& input, double dt, Recording::Focus focus) {
  if (!open() || full_) return;
  ++frames_;
  if (input.screenWidth() != width_ || input.screenHeight() != height_) {
    FlushIdle();
    width_ = input.screenWidth();
    height_ = input.screenHeight();
    char line[48];
    const int n = std::snprintf(line, sizeof line, "screen %d %d\n", width_, height_);
    text_.append(line, static_cast<size_t>(n));
    Wrote();
  }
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
    text_ += "frame";
    Recording::AppendFrameText(text_, frame_);
    text_ += '\n';
    Wrote();
  }
  if (out_.is_open() && ++sinceFlush_ >= kFlushFrames) {
    FlushIdle();
    out_ << text_;
    out_.flush();
    text_.clear();
    sinceFlush_ = 0;
  }
}

void InputRecorder::Command(const std::string& text) {
  if (!open() || full_) return;
  FlushIdle();
  text_ += "do " + text + "\n";
  Wrote();
  if (out_.is_open()) {
    out_ << text_;
    out_.flush();
    text_.clear();
  }
}

std::string InputRecorder::Text() const {
  std::string all = text_;
  if (idle_ > 0) all += "idle " + std::to_string(idle_) + "\n";
  if (full_)
    all += "# the recording reached its cap of " + std::to_string(cap_) + " bytes at frame " +
           std::to_string(frames_) + ": the session went on, and what followed is not in it\n";
  return all + "end\n";
}

void InputRecorder::Close() {
  if (out_.is_open()) {
    FlushIdle();
    out_ << text_ << "end\n";
    out_.close();
    text_.clear();
  }
  keeping_ = false;
}

}  // namespace groove::host
