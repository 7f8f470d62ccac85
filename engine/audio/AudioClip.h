// An audio clip named in a scene (synthesized by name).
#pragma once

#include <string>

namespace groove {

struct AudioClip {
  std::string name;  // a clip the synthesizer knows; empty means none
  bool operator==(const AudioClip&) const = default;
  bool empty() const { return name.empty(); }
  double Length() const;  // seconds; 0 for none
};

}  // namespace groove
