// A fresh data folder for one run, removed at its end.
#include "hosts/common/TempDataDir.h"

#include <stdlib.h>

#include <filesystem>

namespace groove::host {

namespace fs = std::filesystem;

TempDataDir::TempDataDir(const std::string& name) {
  std::error_code ec;
  path_ = (fs::temp_directory_path(ec) / (name + "-XXXXXX")).string();
  made_ = ::mkdtemp(path_.data()) != nullptr;
}

TempDataDir::~TempDataDir() {
  Remove();
}

std::error_code TempDataDir::Remove() {
  std::error_code ec;
  if (!made_) return ec;
  fs::remove_all(path_, ec);
  made_ = false;
  return ec;
}

}  // namespace groove::host
