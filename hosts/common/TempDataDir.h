// A fresh data folder for one run: made under the system's temporary folder
// when constructed, removed with all it holds when destroyed.
#pragma once

#include <string>
#include <system_error>

namespace groove::host {

class TempDataDir {
 public:
  // NAME: the folder is NAME-XXXXXX, the Xs made unique.
  explicit TempDataDir(const std::string& name);
  ~TempDataDir();
  TempDataDir(const TempDataDir&) = delete;
  TempDataDir& operator=(const TempDataDir&) = delete;

  bool made() const { return made_; }
  // The folder; when it could not be made, the pattern that was tried.
  const std::string& path() const { return path_; }
  // Removes the folder now (the destructor then does nothing); the error, if
  // it could not be.
  std::error_code Remove();

 private:
  std::string path_;
  bool made_ = false;
};

}  // namespace groove::host
