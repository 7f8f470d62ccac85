// Helpers the value codecs share, out of the header.
#include "engine/core/ValueCodec.h"

#include <cmath>
#include <limits>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace groove {

namespace detail {

// Backs the codec templates with functions that need the full Component and GameObject types. They
// lead from an object or component to its owning game object and name, search components, describe
// JSON values for error messages and narrow numbers to float. A null object gives null or an empty
// name.
GameObject* OwnerOf(Object* o) {
  if (auto* go = dynamic_cast<GameObject*>(o)) return go;
  if (auto* c = dynamic_cast<Component*>(o)) return &c->gameObject();
  return nullptr;
}

const std::string& NameOf(Object* o) {
  // The result is a reference, so the empty fallback must outlive the call.
  static const std::string none;
  GameObject* go = OwnerOf(o);
  return go ? go->name : none;
}

const std::string& NameOfObject(GameObject* go) {
  static const std::string none;
  return go ? go->name : none;
}

Component* FindComponent(GameObject* go, Component* (*cast)(Component*)) {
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

float FiniteFloat(const Json& j) {
  const double d = j.get<double>();
  // Checked while still a double, because casting one beyond float's range is undefined behaviour.
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
    throw LoadError(j.dump() + " is too large for a float");
  return static_cast<float>(d);
}

bool FitsFloat(double v) {
  return std::fabs(v) < 0x1.ffffffp127;
}

}  // namespace detail

}  // namespace groove
