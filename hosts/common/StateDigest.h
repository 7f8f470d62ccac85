// A fingerprint of the whole game state: the time service, then every live
// object in creation order (name, tag, active flag, transform) with every
// registered field of each of its components, hashed. Two runs that agree on
// it frame after frame played the same game; a replay that drifts from its
// recording shows the first frame where they part.
#pragma once

#include <cstdint>
#include <string>

namespace groove {
class Runtime;
}

namespace groove::host {

class StateDigest {
 public:
  static uint64_t Of(const Runtime& runtime);
  // "digest FRAME HEX16", the line the hosts print with --digest N.
  static std::string Line(const Runtime& runtime);
};

}  // namespace groove::host
