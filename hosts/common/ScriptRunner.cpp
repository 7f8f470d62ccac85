// Scenario scripts: parsing every line up front, then running them frame by frame.
#include "hosts/common/ScriptRunner.h"

#include <charconv>
#include <cmath>
#include <iostream>
#include <sstream>

#include "engine/core/AsyncOperation.h"
#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/ValueCodec.h"
#include "engine/platform/Files.h"
#include "engine/platform/Touch.h"
#include "engine/ui/UISystem.h"

namespace groove::host {

// One parsed line of a script. Which fields mean something depends on kind; the others keep their
// defaults. ParseLine fills it, Run adds line and text, and Execute only reads it.
struct ScriptRunner::Command {
  enum class Kind {
    Frames,
    TouchDown,
    TouchMove,
    TouchHold,
    TouchUp,
    Swipe,
    Tap,
    Back,
    Random,
    Call,
    Set,
    Until,
    Expect,
    Print,
    Load,
    Count,
    Focus
  };
  Kind kind = Kind::Frames;
  int line = 0;
  std::string text;           // the line as written, without its comment
  // For focus it is 1 for back and 0 for lost.
  int count = 0;              // frames, swipe steps, `within`, load index
  std::vector<float> coords;  // touch and swipe positions
  std::vector<double> draws;  // random
  std::string name;           // tap object, count tag, call target
  std::string op;             // call operation
  bool hasArg = false;
  Json arg;             // call argument
  // Kept beside arg because a bare 42 parses as a number, while an operation that takes a string
  // wants the text "42".
  std::string argText;  // ... as written, for string arguments
  std::optional<FieldPath> path;
  bool countSubject = false;  // until/expect on `count TAG` (tag in name)
  CompareOp cmp = CompareOp::Equal;
  Json value;
};

// Ends a script while it runs. Run and RunFrames catch it, print the message and return code as
// the exit code.
struct ScriptRunner::Failure {
  int code;
  std::string message;
};

namespace {

// text keeps its quotes. begin and end are offsets in the line, so that a value of several tokens
// can be cut out exactly as written.
struct Token {
  std::string text;
  size_t begin = 0, end = 0;
};

// Found while parsing, before any command has run. Run turns it into kUnreadable, whereas Failure
// carries its own code.
struct SyntaxError {
  std::string message;
};

// Splits on white space; double quotes keep spaces inside a token; a token
// starting with # starts a comment.
std::vector<Token> Tokenize(const std::string& line, size_t& contentEnd) {
  // For the line tap "Play Again" # x the tokens are tap and "Play Again", and contentEnd is 16,
  // just after the closing quote. A blank or comment line gives no tokens.
  std::vector<Token> out;
  size_t i = 0, n = line.size();
  contentEnd = n;
  while (i < n) {
    while (i < n && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    if (i >= n) break;
    if (line[i] == '#') {
      contentEnd = i;
      break;
    }
    Token t;
    t.begin = i;
    bool quoted = false;
    while (i < n && (quoted || !std::isspace(static_cast<unsigned char>(line[i])))) {
      // A quote after a backslash does not open or close anything, so an escaped quote can stand
      // inside a quoted name. The first test keeps line[i - 1] from looking at a character before
      // the token.
      if (line[i] == '"' && (i == t.begin || line[i - 1] != '\\')) quoted = !quoted;
      ++i;
    }
    if (quoted) throw SyntaxError{"unclosed quote"};
    t.end = i;
    t.text = line.substr(t.begin, i - t.begin);
    out.push_back(std::move(t));
  }
  // Removes the blanks before a comment or at the line's end, so that they do not become part of a
  // value that runs to contentEnd.
  while (contentEnd > 0 && std::isspace(static_cast<unsigned char>(line[contentEnd - 1])))
    --contentEnd;
  return out;
}

// Reads a quoted text as a JSON string, so escapes such as \n or \" work. If that fails, only the
// outer quotes are removed. Text without both quotes is returned as it is.
std::string Unquote(const std::string& s) {
  if (s.size() >= 2 && s.front() == '"' && s.back() == '"') {
    try {
      return Json::parse(s).get<std::string>();
    } catch (const Json::exception&) {
      return s.substr(1, s.size() - 2);
    }
  }
  return s;
}

// Gives separate messages for text that is not a whole number and for one below min. A number too
// large for an int gets the first message.
int ParseInt(const std::string& s, const char* what, int min) {
  int v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size())
    throw SyntaxError{std::string(what) + " must be a whole number, not \"" + s + "\""};
  if (v < min)
    throw SyntaxError{std::string(what) + " must be at least " + std::to_string(min) + ", not " +
                      s};
  return v;
}

// Takes only a finite number that fills all of s, with a decimal point in any locale.
double ParseNumber(const std::string& s, const char* what) {
  std::istringstream in(s);
  in.imbue(std::locale::classic());
  double v = 0;
  in >> v;
  if (!in || in.peek() != std::char_traits<char>::eof() || !std::isfinite(v))
    throw SyntaxError{std::string(what) + " must be a number, not \"" + s + "\""};
  return v;
}

// Compares the whole token, so "<=" cannot be mistaken for "<". op is left alone when nothing
// matches.
bool ParseCompare(const std::string& s, CompareOp& op) {
  static const std::pair<const char*, CompareOp> ops[] = {
      {"==", CompareOp::Equal},     {"!=", CompareOp::NotEqual}, {"<", CompareOp::Less},
      {"<=", CompareOp::LessEqual}, {">", CompareOp::Greater},   {">=", CompareOp::GreaterEqual}};
  for (auto& [text, o] : ops)
    if (s == text) {
      op = o;
      return true;
    }
  return false;
}

// n counts the verb itself, so "frames N" wants 2. Calling this first is what makes the fixed
// indexes into t valid afterwards.
void Want(const std::vector<Token>& t, size_t n, const char* usage) {
  if (t.size() != n) throw SyntaxError{std::string("usage: ") + usage};
}

// Turns the path's own error into a SyntaxError, so a badly written path is reported with its line
// before the game moves.
FieldPath PathFrom(const std::string& text) {
  try {
    return FieldPath::Parse(text);
  } catch (const FieldPathError& e) {
    throw SyntaxError{e.what()};
  }
}

// The whole text from token i to the end of the line's content.
std::string RestFrom(const std::string& line, const std::vector<Token>& t, size_t i,
                     size_t contentEnd) {
  // Cuts from the line itself instead of joining tokens, so the spacing inside a value survives:
  // in "set A.b [1, 2]" the value is two tokens but comes back as "[1, 2]".
  if (i >= t.size()) return {};
  return line.substr(t[i].begin, contentEnd - t[i].begin);
}

using Command = ScriptRunner::Command;
using Kind = Command::Kind;

// One line's command, a verb (or a family of verbs) a function. fingerDown
// follows the finger through the script, so that a touch that needs it down
// or up is refused before anything runs.
class LineParser {
 public:
  LineParser(const std::string& line, const std::vector<Token>& t, size_t contentEnd,
             bool& fingerDown)
      : line_(line), t_(t), contentEnd_(contentEnd), fingerDown_(fingerDown) {}

  Command Parse() {
    using Verb = void (LineParser::*)();
    static const std::pair<const char*, Verb> verbs[] = {
        {"frames", &LineParser::Frames},    {"touch", &LineParser::TouchVerb},
        {"swipe", &LineParser::Swipe},      {"tap", &LineParser::Tap},
        {"back", &LineParser::Back},        {"focus", &LineParser::FocusVerb},
        {"random", &LineParser::Random},    {"call", &LineParser::Call},
        {"set", &LineParser::Set},          {"until", &LineParser::Condition},
        {"expect", &LineParser::Condition}, {"print", &LineParser::Print},
        {"load", &LineParser::Load},        {"count", &LineParser::CountVerb}};
    const std::string& verb = t_[0].text;
    for (const auto& [name, parse] : verbs)
      if (verb == name) {
        (this->*parse)();
        return std::move(c_);
      }
    throw SyntaxError{"unknown command \"" + verb + "\""};
  }

 private:
  void NeedUp(const char* what) const {
    if (fingerDown_)
      throw SyntaxError{std::string(what) + " while the finger is still down (add \"touch up\")"};
  }
  void NeedDown(const char* what) const {
    if (!fingerDown_)
      throw SyntaxError{std::string(what) + " with no finger down (add \"touch down X Y\")"};
  }
  float Coord(size_t i) const {
    const double v = ParseNumber(t_[i].text, "a coordinate");
    if (!detail::FitsFloat(v))
      throw SyntaxError{"a coordinate must fit a float, not " + t_[i].text};
    return static_cast<float>(v);
  }
  // A field to write or read: TARGET.field.
  FieldPath FieldOf(size_t i) const {
    FieldPath path = PathFrom(t_[i].text);
    if (path.segments().empty())
      throw SyntaxError{"\"" + t_[i].text + "\" names no field (write TARGET.field)"};
    return path;
  }
  // What until and expect look at: a field, or `count TAG`.
  void Subject(size_t& i, const char* usage) {
    if (t_.size() > i && t_[i].text == "count") {
      if (t_.size() < i + 2) throw SyntaxError{std::string("usage: ") + usage};
      c_.countSubject = true;
      c_.name = Unquote(t_[i + 1].text);
      i += 2;
    } else {
      if (t_.size() <= i) throw SyntaxError{std::string("usage: ") + usage};
      c_.path = FieldOf(i);
      ++i;
    }
  }

  void Frames() {
    Want(t_, 2, "frames N");
    c_.kind = Kind::Frames;
    c_.count = ParseInt(t_[1].text, "the frame count", 0);
  }

  void TouchVerb() {
    if (t_.size() < 2) throw SyntaxError{"usage: touch down|move X Y, touch hold, touch up"};
    const std::string& phase = t_[1].text;
    if (phase == "down" || phase == "move") {
      const bool down = phase == "down";
      Want(t_, 4, down ? "touch down X Y" : "touch move X Y");
      c_.coords = {Coord(2), Coord(3)};
      if (down) {
        NeedUp("touch down");
        fingerDown_ = true;
      } else {
        NeedDown("touch move");
      }
      c_.kind = down ? Kind::TouchDown : Kind::TouchMove;
    } else if (phase == "hold" || phase == "up") {
      const bool hold = phase == "hold";
      Want(t_, 2, hold ? "touch hold" : "touch up");
      NeedDown(hold ? "touch hold" : "touch up");
      c_.kind = hold ? Kind::TouchHold : Kind::TouchUp;
      if (!hold) fingerDown_ = false;
    } else {
      throw SyntaxError{"unknown touch phase \"" + phase + "\" (down, move, hold, up)"};
    }
  }

  void Swipe() {
    Want(t_, 6, "swipe X1 Y1 X2 Y2 N");
    NeedUp("swipe");
    c_.kind = Kind::Swipe;
    c_.coords = {Coord(1), Coord(2), Coord(3), Coord(4)};
    c_.count = ParseInt(t_[5].text, "the number of moved frames", 1);
  }

  void Tap() {
    Want(t_, 2, "tap NAME");
    NeedUp("tap");
    c_.kind = Kind::Tap;
    c_.name = Unquote(t_[1].text);
  }

  void Back() {
    Want(t_, 1, "back");
    c_.kind = Kind::Back;
  }

  void FocusVerb() {
    Want(t_, 2, "focus lost|back");
    if (t_[1].text != "lost" && t_[1].text != "back")
      throw SyntaxError{"usage: focus lost|back, not focus " + t_[1].text};
    c_.kind = Kind::Focus;
    c_.count = t_[1].text == "back" ? 1 : 0;
  }

  void Random() {
    if (t_.size() < 2) throw SyntaxError{"usage: random U1 U2 ..."};
    c_.kind = Kind::Random;
    for (size_t i = 1; i < t_.size(); ++i) {
      double u = ParseNumber(t_[i].text, "a random draw");
      if (u < 0 || u > 1) throw SyntaxError{"a random draw lies in [0, 1], not " + t_[i].text};
      c_.draws.push_back(u);
    }
  }

  void Call() {
    if (t_.size() < 3) throw SyntaxError{"usage: call TARGET Op [arg]"};
    c_.kind = Kind::Call;
    c_.name = Unquote(t_[1].text);
    c_.op = t_[2].text;
    if (t_.size() > 3) {
      c_.hasArg = true;
      const std::string arg = RestFrom(line_, t_, 3, contentEnd_);
      c_.argText = Unquote(arg);
      c_.arg = ScriptRunner::ParseValue(arg);
    }
  }

  void Set() {
    if (t_.size() < 3) throw SyntaxError{"usage: set TARGET.field VALUE"};
    c_.kind = Kind::Set;
    c_.path = FieldOf(1);
    c_.value = ScriptRunner::ParseValue(RestFrom(line_, t_, 2, contentEnd_));
  }

  // until and expect: SUBJECT OP VALUE, and for until an optional `within N`.
  void Condition() {
    const bool until = t_[0].text == "until";
    const char* usage = until ? "until TARGET.field OP VALUE [within N]  (or until count TAG OP N)"
                              : "expect TARGET.field OP VALUE  (or expect count TAG OP N)";
    c_.kind = until ? Kind::Until : Kind::Expect;
    size_t i = 1;
    Subject(i, usage);
    if (t_.size() < i + 2 || !ParseCompare(t_[i].text, c_.cmp))
      throw SyntaxError{std::string("usage: ") + usage + "; OP is one of == != < <= > >="};
    size_t valueEnd = contentEnd_;
    size_t last = t_.size();
    c_.count = ScriptRunner::kDefaultWithin;
    if (until && t_.size() >= i + 3 && t_[t_.size() - 2].text == "within") {
      c_.count = ParseInt(t_.back().text, "within", 0);
      last = t_.size() - 2;
      valueEnd = t_[last - 1].end;
    }
    if (last <= i + 1) throw SyntaxError{std::string("usage: ") + usage};
    c_.value = ScriptRunner::ParseValue(line_.substr(t_[i + 1].begin, valueEnd - t_[i + 1].begin));
  }

  void Print() {
    Want(t_, 2, "print TARGET.field");
    c_.kind = Kind::Print;
    c_.path = FieldOf(1);
  }

  void Load() {
    Want(t_, 2, "load INDEX");
    c_.kind = Kind::Load;
    c_.count = ParseInt(t_[1].text, "the build index", 0);
  }

  void CountVerb() {
    Want(t_, 2, "count TAG");
    c_.kind = Kind::Count;
    c_.name = Unquote(t_[1].text);
  }

  const std::string& line_;
  const std::vector<Token>& t_;
  size_t contentEnd_;
  bool& fingerDown_;
  Command c_;
};

// Relative, so that large and small values alike survive float rounding; the
// floor lets a computed 1e-9 pass for the 0 it stands for.
bool ApproxEqual(double a, double b) {
  // For 1000 and 1000.05 the tolerance is about 0.1, so they are equal. For 0 and 5e-7 the floor
  // of 1e-6 applies, and they are equal too.
  double tolerance = std::max(1e-4 * std::max(std::fabs(a), std::fabs(b)), 1e-6);
  return std::fabs(a - b) <= tolerance;
}

}  // namespace

ScriptRunner::ScriptRunner(Runtime& runtime, std::ostream& out, std::ostream& err)
    : runtime_(runtime), out_(out), err_(err) {}

ScriptRunner::~ScriptRunner() = default;

// Text that is not valid JSON becomes a string, so names need no quotes: 12 is a number, true a
// boolean and Idle the string "Idle". To get the string "12", the script must write the quotes.
Json ScriptRunner::ParseValue(const std::string& text) {
  try {
    return Json::parse(text);
  } catch (const Json::exception&) {
    return Json(text);
  }
}

const char* ScriptRunner::OpText(CompareOp op) {
  switch (op) {
    case CompareOp::Equal:
      return "==";
    case CompareOp::NotEqual:
      return "!=";
    case CompareOp::Less:
      return "<";
    case CompareOp::LessEqual:
      return "<=";
    case CompareOp::Greater:
      return ">";
    case CompareOp::GreaterEqual:
      return ">=";
  }
  return "?";
}

// Decides found OP expected for expect and until. Numbers are reduced to eq and less, from which
// all six operators follow. Anything else can only be equal or unequal, and values of different
// types are unequal, not an error.
bool ScriptRunner::Holds(const Json& found, CompareOp op, const Json& expected) {
  if (found.is_number() && expected.is_number()) {
    bool eq, less;
    if (found.is_number_integer() && expected.is_number_integer()) {
      // Exact for whole numbers, signed or not.
      if (found.is_number_unsigned() || expected.is_number_unsigned()) {
        bool fNeg =
            found.is_number_integer() && !found.is_number_unsigned() && found.get<int64_t>() < 0;
        bool eNeg = expected.is_number_integer() && !expected.is_number_unsigned() &&
                    expected.get<int64_t>() < 0;
        if (fNeg != eNeg) {
          eq = false;
          less = fNeg;
        } else {
          // Here neither value is negative, so reading both as unsigned loses nothing, even above
          // the signed range.
          uint64_t a = found.get<uint64_t>(), b = expected.get<uint64_t>();
          eq = a == b;
          less = a < b;
        }
      } else {
        int64_t a = found.get<int64_t>(), b = expected.get<int64_t>();
        eq = a == b;
        less = a < b;
      }
    } else {
      double a = found.get<double>(), b = expected.get<double>();
      eq = ApproxEqual(a, b);
      // Values within the tolerance are neither less nor greater: 1000 < 1000.05 does not hold,
      // while 1000 <= 1000.05 does.
      less = !eq && a < b;
    }
    switch (op) {
      case CompareOp::Equal:
        return eq;
      case CompareOp::NotEqual:
        return !eq;
      case CompareOp::Less:
        return less;
      case CompareOp::LessEqual:
        return less || eq;
      case CompareOp::Greater:
        return !less && !eq;
      case CompareOp::GreaterEqual:
        return !less;
    }
    return false;
  }
  if (op != CompareOp::Equal && op != CompareOp::NotEqual) return false;  // only numbers order
  bool eq;
  if (found.is_array() && expected.is_array()) {
    // Elements go through Holds again, so the tolerance also covers numbers inside nested arrays:
    // [1, 2.00001] equals [1, 2]. The size is compared first, and the loop's eq test keeps it from
    // indexing past the shorter one.
    eq = found.size() == expected.size();
    for (size_t i = 0; eq && i < found.size(); ++i)
      eq = Holds(found[i], CompareOp::Equal, expected[i]);
  } else {
    // Strings, booleans, null and objects are compared exactly, so numbers inside an object get no
    // tolerance.
    eq = found == expected;
  }
  return op == CompareOp::Equal ? eq : !eq;
}

std::string ScriptRunner::Summary() const {
  return "ran " + std::to_string(frames_) + " frames, " + std::to_string(held_) +
         " expectations held";
}

int ScriptRunner::RunFile(const std::string& path) {
  if (path == "-") return Run(std::cin, "standard input");
  std::string text, error;
  if (!Files::ReadPath(path, "the script " + path, text, &error, kMaxScriptBytes)) {
    err_ << "cannot read " << error << "\n";
    return kUnreadable;
  }
  std::istringstream in(std::move(text));
  return Run(in, path);
}

namespace {
// Reads every line of a script into commands; false with the line's number
// and the reason at the first line that is not a command.
bool ReadScript(std::istream& script, bool fingerDown, std::vector<Command>& commands, int& number,
                std::string& why) {
  std::string line;
  number = 0;
  while (std::getline(script, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    try {
      size_t contentEnd = 0;
      std::vector<Token> tokens = Tokenize(line, contentEnd);
      if (tokens.empty()) continue;
      Command c = LineParser(line, tokens, contentEnd, fingerDown).Parse();
      c.line = number;
      c.text = line.substr(tokens.front().begin, contentEnd - tokens.front().begin);
      commands.push_back(std::move(c));
    } catch (const SyntaxError& e) {
      why = e.message;
      return false;
    }
  }
  return true;
}
}  // namespace

bool ScriptRunner::CheckLine(const std::string& line, std::string& error) {
  std::istringstream in(line);
  std::vector<Command> commands;
  int number = 0;
  if (!ReadScript(in, false, commands, number, error)) return false;
  if (commands.size() == 1) return true;
  error = commands.empty() ? "no command" : "more than one line";
  return false;
}

bool ScriptRunner::Check(std::istream& script, std::string& error) {
  std::vector<Command> commands;
  int number = 0;
  if (ReadScript(script, false, commands, number, error)) return true;
  error = "line " + std::to_string(number) + ": " + error;
  return false;
}

int ScriptRunner::Run(std::istream& script, const std::string& label) {
  std::vector<Command> commands;
  int number = 0;
  std::string why;
  if (!ReadScript(script, fingerDown_, commands, number, why)) {
    err_ << "line " << number << ": " << why << "\n";
    return kUnreadable;
  }
  if (script.bad()) {
    err_ << "cannot read the script " << label << "\n";
    return kUnreadable;
  }
  for (const Command& c : commands) {
    try {
      Execute(c);
    } catch (const Failure& f) {
      err_ << "line " << c.line << ": " << f.message << "\n";
      return f.code;
    }
  }
  return kHeld;
}

// Runs frames outside a script, so there is no line number to put before the message. Failure can
// reach here when a scene load that is still pending fails.
int ScriptRunner::RunFrames(int count) {
  try {
    for (int i = 0; i < count; ++i) Step();
  } catch (const Failure& f) {
    err_ << f.message << "\n";
    return f.code;
  }
  return kHeld;
}

// Runs one frame with no new touch. A held finger must be sent again on each frame, because
// RunFrame clears the input after every one.
void ScriptRunner::Step(bool back) {
  std::vector<Touch> touches;
  if (fingerDown_) {  // a finger left down rests where it is
    Touch t;
    t.position = finger_;
    t.phase = TouchPhase::Stationary;
    touches.push_back(t);
  }
  RunFrame(touches, back);
}

// Runs one frame with a single touch and keeps finger_ and fingerDown_ in step with it. Ended and
// Canceled lift the finger, so later steps send no touch.
void ScriptRunner::TouchFrame(TouchPhase phase, Vec2 at) {
  Touch t;
  t.position = at;
  // Must come before the two members are updated, as it needs the previous position. A finger
  // moved from (100, 200) to (110, 200) gives a delta of (10, 0); one that was up gives zero.
  t.deltaPosition = fingerDown_ ? at - finger_ : Vec2{};
  t.phase = phase;
  fingerDown_ =
      phase == TouchPhase::Began || phase == TouchPhase::Moved || phase == TouchPhase::Stationary;
  finger_ = at;
  RunFrame({t}, false);
}

// Each frame the runner plays goes through here: set the input, run the frame by the driver if
// there is one, clear the input, count it. A pending load is then looked at, so its failure ends
// the script on the frame where it shows.
void ScriptRunner::RunFrame(const std::vector<Touch>& touches, bool back) {
  runtime_.input.SetFrame(touches, back);
  if (driver_)
    driver_(runtime_, kFrameSeconds);
  else
    runtime_.Frame(kFrameSeconds);
  runtime_.input.Clear();
  ++frames_;
  if (load_) {
    // Names the line of the load command, because the line now running may be a much later one.
    if (load_->failed)
      throw Failure{kUnreadable, "the scene load of line " + std::to_string(loadLine_) +
                                     " failed: " + load_->error};
    if (load_->isDone) load_.reset();
  }
}

// Gives the left side of an expect or until. A missing scene is reported as a FieldPathError, like
// a missing object, so until can go on waiting through it.
Json ScriptRunner::Evaluate(const Command& c) const {
  if (c.countSubject) {
    if (!runtime_.scene()) throw FieldPathError("no scene is loaded");
    return runtime_.scene()->CountWithTag(c.name);
  }
  return c.path->Read(runtime_);
}

std::string ScriptRunner::SubjectText(const Command& c) const {
  return c.countSubject ? "count " + c.name : c.path->text();
}

// Runs an operation on one component, or on every component of an object that has one by that
// name. Matches are gathered first, so a name nobody knows is reported with a list of those that
// exist.
void ScriptRunner::Call(const Command& c) {
  Target t;
  try {
    t = FieldPath::ResolveTarget(runtime_, c.name);
  } catch (const FieldPathError& e) {
    throw Failure{kFailed, std::string("call: ") + e.what()};
  }
  // These targets have neither a component nor an object, so the code below would have nothing to
  // search.
  if (t.kind == Target::Kind::Time || t.kind == Target::Kind::Scene)
    throw Failure{kFailed, "call: " + c.name + " has no operations"};
  std::vector<std::pair<Component*, const OpInfo*>> calls;
  if (t.kind == Target::Kind::Component) {
    if (const OpInfo* op = t.component->Type().FindOp(c.op)) calls.push_back({t.component, op});
  } else {
    for (const auto& comp : t.object->components())
      if (const OpInfo* op = comp->Type().FindOp(c.op)) calls.push_back({comp.get(), op});
  }
  if (calls.empty()) {
    std::string names;
    auto list = [&](const Component& comp) {
      for (const OpInfo& o : comp.Type().ops)
        names += (names.empty() ? "" : ", ") + comp.Type().name + "." + o.name;
    };
    if (t.kind == Target::Kind::Component)
      list(*t.component);
    else
      for (const auto& comp : t.object->components()) list(*comp);
    throw Failure{kFailed, "call: " + c.name + " has no operation \"" + c.op + "\" (it has " +
                               (names.empty() ? std::string("none") : names) + ")"};
  }
  for (const auto& entry : calls) {
    Component* comp = entry.first;
    const OpInfo* op = entry.second;
    Json arg;
    // Throws every time, so the cases below go on only when the argument fits. Each component's
    // operation declares its own kind of argument, hence the check inside the loop.
    auto bad = [&](const char* kind) {
      throw Failure{kFailed, "call: " + comp->Type().name + "." + op->name + " takes " + kind +
                                 (c.hasArg ? ", not " + c.arg.dump() : "")};
    };
    switch (op->arg) {
      case ArgKind::None:
        if (c.hasArg) bad("no argument");
        break;
      case ArgKind::Int:
        // Goes by how the number was written: 3 is accepted and 3.0 is not. The Float case takes
        // both.
        if (!c.hasArg || !c.arg.is_number_integer()) bad("a whole number");
        arg = c.arg;
        break;
      case ArgKind::Float:
        if (!c.hasArg || !c.arg.is_number()) bad("a number");
        arg = c.arg;
        break;
      case ArgKind::Bool:
        if (!c.hasArg || !c.arg.is_boolean()) bad("true or false");
        arg = c.arg;
        break;
      case ArgKind::String:
        if (!c.hasArg) bad("a string");
        // A bare word is already a string. Anything else, such as 42 or true, is passed as the
        // text the script had.
        arg = c.arg.is_string() ? c.arg : Json(c.argText);
        break;
    }
    op->call(*comp, arg);
  }
}

void ScriptRunner::Execute(const Command& c) {
  if (hook_ && (c.kind == Kind::Random || c.kind == Kind::Call || c.kind == Kind::Set ||
                c.kind == Kind::Load || c.kind == Kind::Focus))
    hook_(c.text);
  switch (c.kind) {
    case Kind::Frames:
      for (int i = 0; i < c.count; ++i) Step();
      return;
    case Kind::TouchDown:
      TouchFrame(TouchPhase::Began, {c.coords[0], c.coords[1]});
      return;
    case Kind::TouchMove:
      TouchFrame(TouchPhase::Moved, {c.coords[0], c.coords[1]});
      return;
    case Kind::TouchHold:
      TouchFrame(TouchPhase::Stationary, finger_);
      return;
    case Kind::TouchUp:
      TouchFrame(TouchPhase::Ended, finger_);
      return;
    case Kind::Swipe: {
      Vec2 a{c.coords[0], c.coords[1]}, b{c.coords[2], c.coords[3]};
      TouchFrame(TouchPhase::Began, a);
      for (int i = 1; i <= c.count; ++i) {
        float f = static_cast<float>(i) / static_cast<float>(c.count);
        TouchFrame(TouchPhase::Moved, a + (b - a) * f);
      }
      TouchFrame(TouchPhase::Ended, b);
      return;
    }
    case Kind::Tap: {
      GameObject* go = nullptr;
      try {
        go = FieldPath::FindObject(runtime_, c.name);
      } catch (const FieldPathError& e) {
        throw Failure{kFailed, std::string("tap ") + c.name + ": " + e.what()};
      }
      if (!go) throw Failure{kFailed, "tap: no object named \"" + c.name + "\""};
      if (!go->activeInHierarchy()) throw Failure{kFailed, "tap: \"" + c.name + "\" is inactive"};
      Vec2 min, max;
      if (!UISystem::ScreenRect(*go, min, max))
        throw Failure{kFailed, "tap: \"" + c.name + "\" has no rectangle on the screen"};
      Vec2 centre = (min + max) * 0.5f;
      TouchFrame(TouchPhase::Began, centre);
      TouchFrame(TouchPhase::Ended, centre);
      return;
    }
    case Kind::Back:
      Step(true);
      return;
    case Kind::Focus:
      runtime_.SetFocused(c.count == 1);
      return;
    case Kind::Random:
      for (double u : c.draws) runtime_.random.Queue(u);
      return;
    case Kind::Call:
      Call(c);
      return;
    case Kind::Set:
      try {
        c.path->Write(runtime_, c.value);
      } catch (const FieldPathError& e) {
        throw Failure{kFailed, std::string("set ") + c.path->text() + ": " + e.what()};
      }
      return;
    case Kind::Expect: {
      Json v;
      try {
        v = Evaluate(c);
      } catch (const FieldPathError& e) {
        throw Failure{kFailed, "expected " + SubjectText(c) + " " + OpText(c.cmp) + " " +
                                   c.value.dump() + ", but " + e.what()};
      }
      if (!Holds(v, c.cmp, c.value))
        throw Failure{kFailed, "expected " + SubjectText(c) + " " + OpText(c.cmp) + " " +
                                   c.value.dump() + ", found " + v.dump()};
      ++held_;
      return;
    }
    case Kind::Until: {
      std::string last;
      for (int waited = 0;; ++waited) {
        try {
          Json v = Evaluate(c);
          if (Holds(v, c.cmp, c.value)) {
            ++held_;
            return;
          }
          last = "last found " + v.dump();
        } catch (const FieldPathError& e) {
          last = e.what();
        }
        if (waited >= c.count)
          throw Failure{kFailed, "until " + SubjectText(c) + " " + OpText(c.cmp) + " " +
                                     c.value.dump() + ": did not hold within " +
                                     std::to_string(c.count) + " frames (" + last + ")"};
        Step();
      }
    }
    case Kind::Print: {
      Json v;
      try {
        v = c.path->Read(runtime_);
      } catch (const FieldPathError& e) {
        throw Failure{kFailed, std::string("print ") + c.path->text() + ": " + e.what()};
      }
      out_ << "{\"target\":" << Json(c.path->target()).dump()
           << ",\"field\":" << Json(c.path->FieldText()).dump() << ",\"value\":" << v.dump()
           << "}\n";
      return;
    }
    case Kind::Load: {
      auto op = runtime_.scenes.LoadSceneAsync(c.count);
      if (op->failed) throw Failure{kFailed, "load: " + op->error};
      load_ = op;
      loadLine_ = c.line;
      return;
    }
    case Kind::Count: {
      if (!runtime_.scene()) throw Failure{kFailed, "count: no scene is loaded"};
      out_ << "{\"tag\":" << Json(c.name).dump()
           << ",\"count\":" << runtime_.scene()->CountWithTag(c.name) << "}\n";
      return;
    }
  }
}

}  // namespace groove::host
