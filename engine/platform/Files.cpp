// Persistent data folder with atomic replacement.
#include "engine/platform/Files.h"

#include <fcntl.h>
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

void Files::SetRoot(std::string folder) {
  root_ = std::move(folder);
  std::error_code ec;
  std::filesystem::create_directories(root_, ec);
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
  int fd = ::open(PathOf(name).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Fail(error, "open " + name);
  const auto tooLarge = [&](const std::string& size) {
    ::close(fd);
    out.clear();
    if (error)
      *error = name + " has " + size + "more than the " + std::to_string(maxBytes) +
               " bytes it may have";
    return false;
  };
  struct stat st {};
  // The test for a positive size comes before the cast, which would turn a negative one into a
  // huge number.
  if (::fstat(fd, &st) == 0 && st.st_size > 0 && static_cast<uintmax_t>(st.st_size) > maxBytes)
    return tooLarge(std::to_string(st.st_size) + " bytes, ");
  uint8_t buf[4096];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      ::close(fd);
      out.clear();
      return Fail(error, "read " + name, err);
    }
    if (n == 0) break;
    // A file that grows while it is read, or reports no size, is held to
    // the same limit.
    if (static_cast<size_t>(n) > maxBytes - out.size()) return tooLarge("");
    // The check above keeps out.size() within maxBytes, so its subtraction cannot wrap. With a
    // limit of 5000, a first read of 4096 bytes leaves 904, and a second of 905 is refused.
    out.insert(out.end(), buf, buf + n);
  }
  ::close(fd);
  return true;
}

bool Files::WriteAtomic(const std::string& name, const std::vector<uint8_t>& bytes,
                        std::string* error) {
  if (!IsPlainName(name)) {
    if (error) *error = "not a plain file name: " + name;
    return false;
  }
  // Lies in the same folder as the target because rename cannot cross file systems.
  const std::string tmp = PathOf("." + name + ".tmp");
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return Fail(error, "create " + tmp);
  size_t done = 0;
  // write may take fewer bytes than asked, so done marks where the next call goes on.
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return FailAndUnlink(error, "write " + tmp, tmp, fd);
    }
    done += static_cast<size_t>(n);
  }
  // Must come before the rename, or a crash could leave the real name on a file whose data never
  // reached the disk.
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
  if (::rename(PathOf(from).c_str(), PathOf(to).c_str()) != 0) return Fail(error, "rename " + from);
  if (afterWrite_) afterWrite_();
  return true;
}

bool Files::Remove(const std::string& name) {
  return IsPlainName(name) && ::unlink(PathOf(name).c_str()) == 0;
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
