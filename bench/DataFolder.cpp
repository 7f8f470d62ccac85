#include "bench/DataFolder.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace groove::bench {

namespace {
std::vector<std::filesystem::path>& Made() {
  static std::vector<std::filesystem::path> made;
  return made;
}
void RemoveMade() {
  std::error_code ignored;
  for (const auto& folder : Made()) std::filesystem::remove_all(folder, ignored);
}
}  // namespace

std::string FreshDataFolder(const char* name) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / (std::string(name) + "-" + std::to_string(getpid()));
  std::filesystem::remove_all(folder);
  if (Made().empty()) std::atexit(RemoveMade);
  Made().push_back(folder);
  return folder.string();
}

}  // namespace groove::bench
