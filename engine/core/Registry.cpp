// Component type registry.
#include "engine/core/Registry.h"

#include <cassert>

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"

namespace groove {

// Owns the component types and finds them by a linear search on name or a hash lookup on C++ type,
// with null for an unknown one.
Registry& Registry::Get() {
  static Registry registry;
  return registry;
}

void Registry::Add(std::unique_ptr<ComponentType> type, std::type_index cppType) {
  assert(!Find(type->name) && "component type registered twice");
  // The type's position in types_, from 0; Scene picks its per-type lists by it.
  type->index = static_cast<uint32_t>(types_.size());
  // Must come before the move below, which leaves type null.
  byCppType_.emplace(cppType, type.get());
  types_.push_back(std::move(type));
}

const ComponentType* Registry::Find(std::string_view name) const {
  for (const auto& t : types_)
    if (t->name == name) return t.get();
  return nullptr;
}

const ComponentType* Registry::Find(std::type_index cppType) const {
  auto it = byCppType_.find(cppType);
  return it == byCppType_.end() ? nullptr : it->second;
}

}  // namespace groove
