// Two runtimes that took the same steps hold the very same UI: every
// object's transform, every rect's place on the screen and the draw list;
// deep, every rect's whole laid-out state and the whole state digest too.
// The first object that differs is named.
#pragma once

#include <string>

namespace groove {
class Runtime;
}

namespace groove::test {

void ExpectSameUI(Runtime& a, Runtime& b, const std::string& when, bool deep = true);

}  // namespace groove::test
