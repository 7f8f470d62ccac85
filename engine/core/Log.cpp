// Captured debug log.
#include "engine/core/Log.h"

namespace groove {

void Log::Write(std::string line) {
  if (sink_) sink_(line);
  lines_.push_back(std::move(line));
  if (lines_.size() > kKeep) lines_.pop_front();
}

bool Log::Contains(std::string_view text) const {
  for (const auto& l : lines_)
    if (l.find(text) != std::string::npos) return true;
  return false;
}

}  // namespace groove
