// Outcome of decoding a saved file: the decoded value, or why the bytes were
// refused and at which byte. Bad files are expected (truncated writes, other
// versions, tampering), so decoding reports instead of throwing.
#pragma once

#include <cassert>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>

namespace groove {

template <typename T>
class NrbfResult {
 public:
  static NrbfResult Success(T value) {
    NrbfResult r;
    r.value_.emplace(std::move(value));
    return r;
  }

  static NrbfResult Failure(std::size_t offset, std::string message) {
    NrbfResult r;
    r.offset_ = offset;
    r.message_ = std::move(message);
    return r;
  }

  // Carries another result's failure over to a different value type.
  template <typename U>
  static NrbfResult FailureFrom(const NrbfResult<U>& other) {
    assert(!other.IsOk());
    return Failure(other.ErrorOffset(), other.ErrorMessage());
  }

  bool IsOk() const { return value_.has_value(); }
  explicit operator bool() const { return IsOk(); }

  const T& Value() const {
    assert(IsOk());
    return *value_;
  }
  T& Value() {
    assert(IsOk());
    return *value_;
  }

  // Byte offset of the first byte that could not be accepted.
  std::size_t ErrorOffset() const {
    assert(!IsOk());
    return offset_;
  }
  const std::string& ErrorMessage() const {
    assert(!IsOk());
    return message_;
  }
  // "byte 98: ..." ready for the log; the caller adds the file it read.
  std::string Error() const {
    assert(!IsOk());
    return "byte " + std::to_string(offset_) + ": " + message_;
  }

 private:
  NrbfResult() = default;

  std::optional<T> value_;
  std::size_t offset_ = 0;
  std::string message_;
};

}  // namespace groove
