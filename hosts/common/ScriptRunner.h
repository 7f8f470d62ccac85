// The scenario interpreter shared by the headless runner and the desktop
// host's --offscreen mode: one command a line (frames, touches, taps, the
// back key, queued random draws, calls, sets, expectations, prints, scene
// loads), run against a live Runtime in fixed 1/60 s frames. The language
// is described in docs/runner.md.
#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Vec2.h"
#include "engine/platform/Touch.h"
#include "hosts/common/FieldPath.h"

namespace groove {
class Runtime;
struct AsyncOperation;
}  // namespace groove

namespace groove::host {

enum class CompareOp { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual };

class ScriptRunner {
 public:
  static constexpr double kFrameSeconds = 1.0 / 60.0;
  static constexpr int kDefaultWithin = 600;
  // Exit codes.
  static constexpr int kHeld = 0;        // every expectation held
  static constexpr int kFailed = 1;      // an expectation or command failed
  static constexpr int kUnreadable = 2;  // the script or a scene cannot be read

  // Runs one frame of kFrameSeconds on the runtime. The default calls
  // Runtime::Frame; a host that draws wraps that (frame, then render).
  using FrameDriver = std::function<void(Runtime&, double seconds)>;

  // Output goes to out (prints, counts), failures to err as "line N: ...".
  ScriptRunner(Runtime& runtime, std::ostream& out, std::ostream& err);
  ~ScriptRunner();
  ScriptRunner(const ScriptRunner&) = delete;
  ScriptRunner& operator=(const ScriptRunner&) = delete;

  void SetFrameDriver(FrameDriver driver) { driver_ = std::move(driver); }
  // Hears each command that changes state between frames (random, call,
  // set, load, focus) as written, before it runs: a recording keeps them.
  using CommandHook = std::function<void(const std::string& text)>;
  void SetCommandHook(CommandHook hook) { hook_ = std::move(hook); }

  // Reads the whole script first (any unreadable line: kUnreadable, nothing
  // runs), then runs it, stopping at the first failure. label names the
  // script in messages.
  int Run(std::istream& script, const std::string& label);
  int RunFile(const std::string& path);  // "-" reads standard input
  // A script file longer than this is refused unread.
  static constexpr size_t kMaxScriptBytes = 16u << 20;

  // Reads a script (Check) or one line of it (CheckLine) as Run would, with
  // the finger up at the start, and runs nothing; false with error set
  // ("line N: ..." for a script) at the first line that is not a command.
  static bool Check(std::istream& script, std::string& error);
  static bool CheckLine(const std::string& line, std::string& error);
  int RunFrames(int count);  // frames with nobody touching

  int64_t framesRun() const { return frames_; }
  int expectationsHeld() const { return held_; }
  std::string Summary() const;  // "ran N frames, M expectations held"

  // Comparison used by expect and until; why says what did not match.
  static bool Holds(const Json& found, CompareOp op, const Json& expected);
  static const char* OpText(CompareOp op);
  // A script value: JSON when it parses as JSON, else the bare text.
  static Json ParseValue(const std::string& text);

  struct Command;  // one parsed line

 private:
  struct Failure;
  void Execute(const Command& c);
  void Step(bool back = false);
  void TouchFrame(TouchPhase phase, Vec2 at);
  void RunFrame(const std::vector<Touch>& touches, bool back);
  Json Evaluate(const Command& c) const;
  std::string SubjectText(const Command& c) const;
  void Call(const Command& c);

  Runtime& runtime_;
  std::ostream& out_;
  std::ostream& err_;
  FrameDriver driver_;
  CommandHook hook_;
  int64_t frames_ = 0;
  int held_ = 0;
  bool fingerDown_ = false;
  Vec2 finger_;
  std::shared_ptr<AsyncOperation> load_;
  int loadLine_ = 0;
};

}  // namespace groove::host
