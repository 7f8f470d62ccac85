// libFuzzer target over the runner's script reader (scenario scripts, and
// the commands a recording carries): every input must read or be refused
// with "line N: reason"; an abort, a throw past the reader or a crash is a
// fault. Nothing is run.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "hosts/common/ScriptRunner.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::istringstream in(text);
  std::string error;
  if (!groove::host::ScriptRunner::Check(in, error) && error.rfind("line ", 0) != 0) {
    std::fprintf(stderr, "script fault: an error that names no line: %s\n", error.c_str());
    std::abort();
  }
  // A recording's command is one line of it.
  const std::string first = text.substr(0, text.find('\n'));
  groove::host::ScriptRunner::CheckLine(first, error);
  return 0;
}
