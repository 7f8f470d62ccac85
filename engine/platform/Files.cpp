// Persistent data folder with atomic replacement.
#include "engine/platform/Files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace groove {

namespace {
// Reads, replaces, renames and lists files in one folder, using a name only after IsPlainName has
// accepted it. Failed system calls in Read, WriteAtomic and Rename end in Fail, which puts the
// errno text into the caller's optional string and returns false for the caller to pass on. A
// write fills a temporary file first and takes the real name last; a successful write or rename
// then calls the afterWrite_ hook.
bool Fail(std::string* error, const std::string& what, int err = errno) {
  if (error) *error = what + ": " + std::strerror(err);
  return false;
}

// Removes the temporary file without letting the clean-up's errno hide the
// reason the write failed.
bool FailAndUnlink(std::string* error, const std::string& what, const std::string& tmp, int fd) {
  int err = errno;
  // Callers pass -1 once close has been tried, so a descriptor is not closed twice.
  if (fd >= 0) ::close(fd);
  ::unlink(tmp.c_str());
  return Fail(error, what, err);
}
}  // namespace

Files::~Files() {
  if (lockFd_ >= 0) ::close(lockFd_);
}

void Files::SetRoot(std::string folder) {
  root_ = std::move(folder);
  std::error_code ec;
  std::filesystem::create_directories(root_, ec);
}

bool Files::Lock(std::string* error) {
  if (lockFd_ >= 0) return true;
  const std::string path = PathOf(kLockName);
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) return Fail(error, "open " + path);
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    ::close(fd);
    if (err != EWOULDBLOCK) return Fail(error, "lock " + path, err);
    refusal_ = "the game is already running with the data folder " + root_ +
               ": nothing is saved here until it ends";
    if (error) *error = refusal_;
    return false;
  }
  lockFd_ = fd;
  RemoveLeftTemporaries();
  return true;
}

namespace {
constexpr const char* kTemporaryMark = ".tmp-";
constexpr size_t kTemporaryTail = 6;  // mkostemp's XXXXXX
}  // namespace

bool Files::IsTemporaryName(const std::string& name) {
  const size_t mark = std::strlen(kTemporaryMark);
  return name.size() > 1 + mark + kTemporaryTail && name[0] == '.' &&
         name.compare(name.size() - kTemporaryTail - mark, mark, kTemporaryMark) == 0;
}

int Files::RemoveLeftTemporaries() {
  int removed = 0;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(root_, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (IsTemporaryName(name) && Exists(name) && ::unlink(PathOf(name).c_str()) == 0) ++removed;
  }
  return removed;
}

bool Files::Refused(std::string* error) const {
  if (refusal_.empty()) return false;
  if (error) *error = refusal_;
  return true;
}

bool Files::IsPlainName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  // A NUL counts as bad too: c_str() would end the path there and reach a different file than the
  // name checked.
  for (char c : name)
    if (c == '/' || c == '\\' || c == '\0') return false;
  return true;
}

bool Files::Exists(const std::string& name) const {
  if (!IsPlainName(name)) return false;
  struct stat st {};
  // A folder of that name does not count as existing.
  return ::stat(PathOf(name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool Files::Read(const std::string& name, std::vector<uint8_t>& out, std::string* error,
                 size_t maxBytes) const {
  out.clear();
  if (!IsPlainName(name)) {
    if (error) *error = "not a plain file name: " + name;
    return false;
  }
  return ReadPath(PathOf(name), name, out, error, maxBytes);
}

namespace {
// Reads into any byte container (a vector for saves, a string for text).
template <class Bytes>
bool ReadBounded(const std::string& path, const std::string& label, Bytes& out, std::string* error,
                 size_t maxBytes) {
  out.clear();
  // O_NONBLOCK: a pipe planted under the name must not hold the game at open.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return Fail(error, "open " + label);
  const auto refuse = [&](const std::string& why) {
    ::close(fd);
    out.clear();
    if (error) *error = label + " " + why;
    return false;
  };
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    const int err = errno;
    ::close(fd);
    return Fail(error, "stat " + label, err);
  }
  if (!S_ISREG(st.st_mode)) return refuse("is not a regular file");
  const auto tooLarge = [&](const std::string& size) {
    return refuse("has " + size + "more than the " + std::to_string(maxBytes) +
                  " bytes it may have");
  };
  if (st.st_size > 0 && static_cast<uintmax_t>(st.st_size) > maxBytes)
    return tooLarge(std::to_string(st.st_size) + " bytes, ");
  if (st.st_size > 0) out.reserve(static_cast<size_t>(st.st_size));
  char buf[4096];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      ::close(fd);
      out.clear();
      return Fail(error, "read " + label, err);
    }
    if (n == 0) break;
    // A file that grows while it is read, or reports no size, is held to
    // the same limit.
    if (static_cast<size_t>(n) > maxBytes - out.size()) return tooLarge("");
    out.insert(out.end(), buf, buf + n);
  }
  ::close(fd);
  return true;
}
}  // namespace

bool Files::ReadPath(const std::string& path, const std::string& label, std::vector<uint8_t>& out,
                     std::string* error, size_t maxBytes) {
  return ReadBounded(path, label, out, error, maxBytes);
}

bool Files::ReadPath(const std::string& path, const std::string& label, std::string& out,
                     std::string* error, size_t maxBytes) {
  return ReadBounded(path, label, out, error, maxBytes);
}

bool Files::WriteAtomic(const std::string& name, const std::vector<uint8_t>& bytes,
                        std::string* error) {
  if (!IsPlainName(name)) {
    if (error) *error = "not a plain file name: " + name;
    return false;
  }
  if (Refused(error)) return false;
  // A name no other write can have: mkostemp creates it exclusively.
  std::string tmp = PathOf("." + name + kTemporaryMark + std::string(kTemporaryTail, 'X'));
  int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
  if (fd < 0) return Fail(error, "create a temporary file for " + name + " in " + root_);
  ::fchmod(fd, 0644);  // mkostemp's 0600 would hide the save from the player's other tools
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return FailAndUnlink(error, "write " + tmp, tmp, fd);
    }
    done += static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0) return FailAndUnlink(error, "fsync " + tmp, tmp, fd);
  if (::close(fd) != 0) return FailAndUnlink(error, "close " + tmp, tmp, -1);
  if (::rename(tmp.c_str(), PathOf(name).c_str()) != 0)
    return FailAndUnlink(error, "rename to " + name, tmp, -1);
  int dir = ::open(root_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);  // makes the rename itself durable
    ::close(dir);
  }
  if (afterWrite_) afterWrite_();
  return true;
}

bool Files::Rename(const std::string& from, const std::string& to, std::string* error) {
  if (!IsPlainName(from) || !IsPlainName(to)) {
    if (error) *error = "not a plain file name";
    return false;
  }
  if (Refused(error)) return false;
  if (::rename(PathOf(from).c_str(), PathOf(to).c_str()) != 0) return Fail(error, "rename " + from);
  if (afterWrite_) afterWrite_();
  return true;
}

bool Files::Remove(const std::string& name) {
  return IsPlainName(name) && !Refused(nullptr) && ::unlink(PathOf(name).c_str()) == 0;
}

std::vector<std::string> Files::List(const std::string& prefix) const {
  std::vector<std::string> names;
  std::error_code ec;
  // The error code overloads end the listing on a failure instead of throwing, so an unreadable
  // folder gives an empty list.
  for (std::filesystem::directory_iterator it(root_, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.compare(0, prefix.size(), prefix) == 0 && Exists(name)) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace groove
