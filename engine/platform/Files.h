// Files in the application's persistent data folder. Names are plain file
// names: anything that could leave the folder is refused. Writes replace the
// file atomically (temporary file, flush and fsync, rename, fsync of the
// folder), so a crash leaves either the old or the new file. Each write's
// temporary file is its own (a fresh name, created exclusively), so two
// processes writing into one folder never write into each other's.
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

  Files() = default;
  ~Files();
  Files(const Files&) = delete;
  Files& operator=(const Files&) = delete;

  void SetRoot(std::string folder);  // created when missing
  const std::string& Root() const { return root_; }

  // The running game takes the folder for itself with an advisory lock on
  // kLockName, held until it ends. False when another process holds it:
  // error says so, and every write after that is refused with the same
  // words (reading goes on), so a second game never overwrites the first's
  // progress with older figures.
  static constexpr const char* kLockName = ".lock";
  bool Lock(std::string* error = nullptr);
  // Removes the temporary files a killed write left behind; Lock does it
  // once it holds the folder, when no other write can be under way. The
  // number removed.
  int RemoveLeftTemporaries();
  static bool IsTemporaryName(const std::string& name);

  bool Exists(const std::string& name) const;
  // A file longer than maxBytes is refused before any of it is read, so a
  // damaged or planted file cannot take the memory with it; anything but a
  // regular file (a folder, a device, a pipe) is refused without waiting.
  bool Read(const std::string& name, std::vector<uint8_t>& out, std::string* error = nullptr,
            size_t maxBytes = kNoLimit) const;
  // The same rules for a file anywhere (recordings, scripts, scenes); error
  // names the file as label.
  static bool ReadPath(const std::string& path, const std::string& label, std::vector<uint8_t>& out,
                       std::string* error, size_t maxBytes);
  static bool ReadPath(const std::string& path, const std::string& label, std::string& out,
                       std::string* error, size_t maxBytes);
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
  bool Refused(std::string* error) const;

  std::string root_ = ".";
  std::function<void()> afterWrite_;
  int lockFd_ = -1;
  std::string refusal_;  // why writes are refused; empty: they are not
};

}  // namespace groove
