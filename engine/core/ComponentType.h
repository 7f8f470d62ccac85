// What the registry knows about one component type: its fields and
// its operations.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/CloneMap.h"
#include "engine/core/Json.h"
#include "engine/core/LoadContext.h"
#include "engine/core/Object.h"

namespace groove {

class Component;

// A field's or an operation's accessor: a plain function made for the
// component's class and the member's type, called with the member pointer it
// was bound to (kept here as bytes). A field costs the module one small
// function of each kind it has, and kinds with the same code share it: no
// class, table of virtual functions or type name per field.
template <class Signature>
class MemberAccess;
template <class R, class... A>
class MemberAccess<R(A...)> {
 public:
  using Thunk = R (*)(const void* member, A...);
  MemberAccess() = default;
  template <class M>
  MemberAccess(Thunk thunk, M member) : thunk_(thunk) {
    static_assert(std::is_member_pointer_v<M> && sizeof(M) <= sizeof(member_));
    std::memcpy(member_, &member, sizeof(M));
  }
  R operator()(A... args) const { return thunk_(member_, std::forward<A>(args)...); }
  explicit operator bool() const { return thunk_ != nullptr; }

 private:
  Thunk thunk_ = nullptr;
  alignas(
      void*) unsigned char member_[2 * sizeof(void*)] = {};  // a data or function member pointer
};

// The member pointer a thunk was bound to, from the bytes it is handed.
template <class M>
M BoundMember(const void* bytes) {
  M m{};
  std::memcpy(&m, bytes, sizeof(M));
  return m;
}

struct FieldInfo {
  std::string name;
  std::string typeName;
  bool sceneSettable = true;  // false: private state, printable but not set by scenes
  bool required = false;      // a reference the component cannot work without: checked at load
  MemberAccess<void(Component&, const Json&, LoadContext&)> read;
  MemberAccess<Json(const Component&)> write;
  MemberAccess<void(Component&, const CloneMap&)> remap;  // only fields holding references
  MemberAccess<Object*(const Component&, int)> follow;    // -1: the field itself, else a list index
};

enum class ArgKind { None, Int, Float, Bool, String };

struct OpInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  MemberAccess<void(Component&, const Json&)> call;
};

class ComponentType {
 public:
  std::string name;
  uint32_t index = 0;  // its place in the registry's list
  std::vector<FieldInfo> fields;
  std::vector<OpInfo> ops;
  std::unique_ptr<Component> (*create)() = nullptr;
  std::unique_ptr<Component> (*clone)(const Component&) = nullptr;
  // The same copy made in the memory of a destroyed component of this type
  // (which it ends first); returns the new component there.
  Component* (*cloneInto)(Component& spent, const Component&) = nullptr;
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
