// Files in the application's persistent data folder. Names are plain file
// names: anything that could leave the folder is refused. Writes replace the
// file atomically (temporary file, flush and fsync, rename, fsync of the
// folder), so a crash leaves either the old or the new file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace groove {

class Files {
 public:
  static constexpr size_t kNoLimit = static_cast<size_t>(-1);

  void SetRoot(std::string folder);  // created when missing
  const std::string& Root() const { return root_; }

  bool Exists(const std::string& name) const;
  // A file longer than maxBytes is refused before any of it is read, so a
  // damaged or planted file cannot take the memory with it.
  bool Read(const std::string& name, std::vector<uint8_t>& out, std::string* error = nullptr,
            size_t maxBytes = kNoLimit) const;
  bool WriteAtomic(const std::string& name, const std::vector<uint8_t>& bytes,
                   std::string* error = nullptr);
  bool Rename(const std::string& from, const std::string& to, std::string* error = nullptr);
  bool Remove(const std::string& name);
  // The plain files of the folder whose names start with prefix, sorted by name.
  std::vector<std::string> List(const std::string& prefix) const;
  static bool IsPlainName(const std::string& name);

  // Hosts that mirror the folder elsewhere (the browser's storage) hear of each write.
  void SetAfterWrite(std::function<void()> hook) { afterWrite_ = std::move(hook); }

 private:
  std::string PathOf(const std::string& name) const { return root_ + "/" + name; }
  std::string root_ = ".";
  std::function<void()> afterWrite_;
};

}  // namespace groove
