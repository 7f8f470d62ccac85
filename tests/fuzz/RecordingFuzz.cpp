// libFuzzer target over the recording reader: a bug report is a stranger's
// file. Every input must read or be refused with "LABEL:LINE: reason" (no
// abort, no throw, no unbounded memory: -rss_limit_mb holds the run to the
// bounds), and what it reads the writer's frame text brings back the same.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "hosts/common/Recording.h"

namespace {

void Fault(const std::string& why) {
  std::fprintf(stderr, "recording fault: %s\n", why.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using groove::host::Recording;
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  Recording r;
  std::string error;
  if (!Recording::Parse(in, "fuzz", r, error)) {
    if (error.rfind("fuzz:", 0) != 0) Fault("an error that names no line: " + error);
    return 0;
  }
  if (r.screenWidth < 1 || r.screenWidth > Recording::kMaxScreenSide || r.screenHeight < 1 ||
      r.screenHeight > Recording::kMaxScreenSide)
    Fault("a screen out of bounds was read");
  if (r.FrameCount() > Recording::kMaxFrames) Fault("more frames than the bound were read");
  // Each frame, written back as the writer would, reads the same again.
  for (const Recording::Entry& e : r.entries) {
    if (e.kind != Recording::Entry::Kind::Frame) continue;
    const std::string text = Recording::FrameText(e);
    std::istringstream again("freefall-groove-recording 1\nseed 1\nbegin\nframe" + text + "\n");
    Recording back;
    if (!Recording::Parse(again, "again", back, error)) Fault("written \"" + text + "\": " + error);
    if (Recording::FrameText(back.entries.at(0)) != text) Fault("\"" + text + "\" came back other");
  }
  return 0;
}
