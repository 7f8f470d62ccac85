// What the registry knows about one component type: its fields and
// its operations.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/CloneMap.h"
#include "engine/core/Json.h"
#include "engine/core/LoadContext.h"
#include "engine/core/Object.h"

namespace groove {

class Component;

struct FieldInfo {
  std::string name;
  std::string typeName;
  bool sceneSettable = true;  // false: private state, printable but not set by scenes
  bool required = false;      // a reference the component cannot work without: checked at load
  std::function<void(Component&, const Json&, LoadContext&)> read;
  std::function<Json(const Component&)> write;
  std::function<void(Component&, const CloneMap&)> remap;  // only fields holding references
  std::function<Object*(const Component&, int)> follow;  // -1: the field itself, else a list index
};

enum class ArgKind { None, Int, Float, Bool, String };

struct OpInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  std::function<void(Component&, const Json&)> call;
};

class ComponentType {
 public:
  std::string name;
  uint32_t index = 0;  // its place in the registry's list
  std::vector<FieldInfo> fields;
  std::vector<OpInfo> ops;
  std::function<std::unique_ptr<Component>()> create;
  std::function<std::unique_ptr<Component>(const Component&)> clone;
  // The same copy made in the memory of a destroyed component of this type
  // (which it ends first); returns the new component there.
  std::function<Component*(Component& spent, const Component&)> cloneInto;
  // Whether the class (or a base between it and Component) overrides these
  // hooks; the per-frame walks skip the thousands of components that do not.
  bool hasUpdate = true;
  bool hasFixedUpdate = true;

  const FieldInfo* FindField(std::string_view n) const {
    for (const auto& f : fields)
      if (f.name == n) return &f;
    return nullptr;
  }
  const OpInfo* FindOp(std::string_view n) const {
    for (const auto& o : ops)
      if (o.name == n) return &o;
    return nullptr;
  }
};

}  // namespace groove
