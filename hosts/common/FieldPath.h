// Names a value in the running game for the scripted runner:
// "TARGET.field.field[2]...". TARGET is a component type with exactly one
// live component, "Object/Type", an object's name (or "Parent/Child" path),
// "Time" (the time service) or "Scene" (the current scene). Each further
// segment is a field of the component reached so far; a reference field
// leads on to the object or component it holds, and at an object a segment
// is an object field (active, activeSelf, name, tag, position, ...), the
// type name of one of its components or the name of a child. Names with spaces or dots are written
// in double quotes: "Main Camera".position.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Json.h"

namespace groove {
class Component;
class GameObject;
class Runtime;
}  // namespace groove

namespace groove::host {

// A path that names nothing (now), or a value that does not fit the field.
struct FieldPathError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// What a TARGET on its own stands for (the receiver of a `call`).
struct Target {
  enum class Kind { Time, Scene, Object, Component };
  Kind kind = Kind::Object;
  GameObject* object = nullptr;
  Component* component = nullptr;
};

class FieldPath {
 public:
  struct Segment {
    std::string name;
    int index = -1;  // [N] after the name; -1 when absent
  };

  // Throws FieldPathError for text that is not a path at all.
  static FieldPath Parse(std::string_view text);
  // TARGET alone (no fields), as `call` takes it.
  static Target ResolveTarget(Runtime& runtime, const std::string& target);
  // An object by name or "Parent/Child" path; active objects win over inactive ones.
  static GameObject* FindObject(Runtime& runtime, const std::string& path);

  const std::string& target() const { return target_; }
  const std::vector<Segment>& segments() const { return segments_; }
  std::string FieldText() const;  // the segments as written: "spawner.maxTimeToSpawn"
  const std::string& text() const { return text_; }

  // The value now, as JSON: numbers, booleans, strings, arrays; a reference
  // reads as its object's name or null. Throws FieldPathError.
  Json Read(Runtime& runtime) const;
  // Sets the last segment from JSON (a string stands for a reference by
  // object name). Private fields may be set: the runner is a test tool.
  void Write(Runtime& runtime, const Json& value) const;

  // Floats stored in single precision print as their shortest form (0.1,
  // not 0.10000000149011612).
  static void TidyFloats(Json& value);

 private:
  std::string text_;
  std::string target_;
  std::vector<Segment> segments_;
};

}  // namespace groove::host
