// A data folder of the benchmark's own.
#pragma once

#include <string>

namespace groove::bench {
// An empty folder NAME-PID under the temporary folder, for the run's saves:
// named by the process, so that benchmarks run at once (two copies of one,
// say, a before and an after) never share or delete each other's saves. It
// is removed when the process ends.
std::string FreshDataFolder(const char* name);
}  // namespace groove::bench
