// The debug log: every line is kept (the last few thousand) so that tests
// and the runner can read it; a sink may echo lines as they come.
//
// Lines are kept in memory the log takes once, when it is made: a ring of
// text and a ring of line spans, so that writing a line never allocates
// once the caller has its text. The newest kKeep lines are kept, or fewer
// when they would take more than kKeepBytes together; a line longer than
// kKeepBytes is kept cut to its first kKeepBytes (the sink has it whole).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <string_view>

namespace groove {

class Log {
 public:
  static constexpr size_t kKeep = 4096;
  static constexpr size_t kKeepBytes = 512 * 1024;
  using Sink = std::function<void(std::string_view line)>;

  Log();
  void Write(std::string_view line);

  // The kept lines, oldest first; a view that reads the log as it is now.
  class LineList {
   public:
    class Iterator {
     public:
      using iterator_category = std::input_iterator_tag;
      using value_type = std::string_view;
      using difference_type = std::ptrdiff_t;
      using pointer = void;
      using reference = std::string_view;
      Iterator(const Log* log, size_t i) : log_(log), i_(i) {}
      std::string_view operator*() const { return log_->Line(i_); }
      Iterator& operator++() {
        ++i_;
        return *this;
      }
      Iterator operator++(int) {
        Iterator was = *this;
        ++i_;
        return was;
      }
      bool operator==(const Iterator& o) const { return i_ == o.i_; }

     private:
      const Log* log_;
      size_t i_;
    };
    explicit LineList(const Log& log) : log_(&log) {}
    size_t size() const { return log_->count_; }
    bool empty() const { return log_->count_ == 0; }
    std::string_view operator[](size_t i) const { return log_->Line(i); }
    std::string_view front() const { return log_->Line(0); }
    std::string_view back() const { return log_->Line(log_->count_ - 1); }
    Iterator begin() const { return {log_, 0}; }
    Iterator end() const { return {log_, log_->count_}; }

   private:
    const Log* log_;
  };

  LineList Lines() const { return LineList(*this); }
  bool Contains(std::string_view text) const;
  void Clear() { count_ = 0; }
  void SetSink(Sink sink) { sink_ = std::move(sink); }

 private:
  struct Span {
    uint64_t start;  // in bytes ever written; the ring holds it at start % kKeepBytes
    size_t size;
  };
  std::string_view Line(size_t i) const;  // i-th kept line, oldest first

  std::unique_ptr<char[]> text_;
  std::unique_ptr<Span[]> spans_;
  size_t first_ = 0;  // the oldest kept line's span
  size_t count_ = 0;
  uint64_t end_ = 0;  // where the next line's text goes, in bytes ever written
  Sink sink_;
};

}  // namespace groove
