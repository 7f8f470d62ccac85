// The debug log: every line is kept (the last few thousand) so that tests
// and the runner can read it; a sink may echo lines as they come.
#pragma once

#include <deque>
#include <functional>
#include <string>

namespace groove {

class Log {
 public:
  static constexpr size_t kKeep = 4096;
  void Write(std::string line);
  const std::deque<std::string>& Lines() const { return lines_; }
  bool Contains(std::string_view text) const;
  void Clear() { lines_.clear(); }
  void SetSink(std::function<void(const std::string&)> sink) { sink_ = std::move(sink); }

 private:
  std::deque<std::string> lines_;
  std::function<void(const std::string&)> sink_;
};

}  // namespace groove
