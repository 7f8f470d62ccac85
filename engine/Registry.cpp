// Component type registry.
#include "engine/Registry.h"

#include <cassert>

#include "engine/Component.h"
#include "engine/GameObject.h"

namespace groove {

// Holds the process-wide set of component types and looks them up by name or by C++ type, next to
// helpers that lead from an Object to its game object, name or component. Add fills an owning list
// and a map of plain pointers, so both lookups return the same ComponentType. The registry is
// created on the first Get, so it exists before the first Add whoever calls it.
Registry& Registry::Get() {
  static Registry registry;
  return registry;
}

void Registry::Add(std::unique_ptr<ComponentType> type, std::type_index cppType) {
  assert(!Find(type->name) && "component type registered twice");
  // The map entry must come before the move, which leaves type null. The pointer stays good when
  // the list grows, because the list moves only the owning pointers.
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

namespace detail {

// A null Object fails both casts and gives null, so NameOf can pass its argument on unchecked.
GameObject* OwnerOf(Object* o) {
  if (auto* go = dynamic_cast<GameObject*>(o)) return go;
  if (auto* c = dynamic_cast<Component*>(o)) return &c->gameObject();
  return nullptr;
}

const std::string& NameOf(Object* o) {
  // The name is returned by reference, so the empty fallback must outlive the call.
  static const std::string none;
  GameObject* go = OwnerOf(o);
  return go ? go->name : none;
}

const std::string& NameOfObject(GameObject* go) {
  static const std::string none;
  return go ? go->name : none;
}

// The first component, in list order, that cast accepts wins.
Component* FindComponent(GameObject* go, const std::function<Component*(Component*)>& cast) {
  if (!go) return nullptr;
  for (const auto& c : go->components())
    if (Component* t = cast(c.get())) return t;
  return nullptr;
}

std::string JsonTypeName(const Json& j) {
  switch (j.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return "a boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
      return "an integer";
    case Json::value_t::number_float:
      return "a number";
    case Json::value_t::string:
      return "a string";
    case Json::value_t::array:
      return "a list";
    case Json::value_t::object:
      return "an object";
    default:
      return "something else";
  }
}

}  // namespace detail
}  // namespace groove
