// One entry of a click or value list: an operation called by name.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace groove {

class Log;

// One entry of a button's click list: an operation called by name on a
// component of the target object, with an optional argument.
struct PersistentCall {
  static constexpr const char* kTypeName = "click call";
  static constexpr bool kHasRefs = true;
  Ref<GameObject> target;
  std::string component;  // type name; empty: every component that has the operation
  std::string op;
  Json arg;
  static void ReadJson(const Json& j, PersistentCall& out, LoadContext& ctx);
  Json ToJson() const;
  void Remap(const CloneMap& m);
  // log: where a call whose target has gone says so.
  void Invoke(Log& log) const;
  // For value lists: a call without its own argument to an operation that
  // takes a float gets the new value.
  void InvokeWith(float value, Log& log) const;
  // Throws LoadError unless the target, the component type and the operation
  // exist and the argument fits. allowValue: a missing float argument is fine.
  void Check(bool allowValue) const;

 private:
  void Call(const Json& argument, Log& log) const;
};

}  // namespace groove
