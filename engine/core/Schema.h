// What a component's Describe(Schema<T>&) writes into the registry, and the
// registration macro each component's .cpp puts once.
#pragma once

#include <cassert>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <typeindex>

#include "engine/core/CloneMap.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Json.h"
#include "engine/core/LoadContext.h"
#include "engine/core/Registry.h"
#include "engine/core/ValueCodec.h"

namespace groove {

class Component;

// What a component's Describe(Schema<T>&) writes into the registry.
template <class T>
class Schema {
 public:
  explicit Schema(ComponentType& type) : type_(type) {}

  // A field that scenes may set.
  template <class V, class B>
  Schema& Field(std::string name, V B::*member) {
    return Add(std::move(name), member, true);
  }
  // The field just added is a reference that every scene or prefab must set:
  // loading fails, naming it, when it is missing or null.
  Schema& Required() {
    assert(!type_.fields.empty() && type_.fields.back().follow && "Required() follows a reference");
    type_.fields.back().required = true;
    return *this;
  }
  // Internal state: printable and scriptable by the runner, never set by a scene.
  template <class V, class B>
  Schema& Private(std::string name, V B::*member) {
    return Add(std::move(name), member, false);
  }

  template <class R, class B>
  Schema& Op(std::string name, R (B::*method)()) {
    static_assert(std::is_base_of_v<B, T>);
    OpInfo op;
    op.name = std::move(name);
    op.call = {[](const void* m, Component& c, const Json&) {
                 (static_cast<T&>(c).*BoundMember<R (B::*)()>(m))();
               },
               method};
    type_.ops.push_back(std::move(op));
    return *this;
  }
  template <class R, class B, class A>
  Schema& Op(std::string name, R (B::*method)(A)) {
    static_assert(std::is_base_of_v<B, T>);
    using Arg = std::decay_t<A>;
    OpInfo op;
    op.name = std::move(name);
    op.arg = KindOf<Arg>();
    op.call = {[](const void* m, Component& c, const Json& j) {
                 (static_cast<T&>(c).*BoundMember<R (B::*)(A)>(m))(ArgFrom<Arg>(j));
               },
               method};
    type_.ops.push_back(std::move(op));
    return *this;
  }

 private:
  template <class V, class B>
  Schema& Add(std::string name, V B::*member, bool settable) {
    static_assert(std::is_base_of_v<B, T>);
    FieldInfo f;
    f.name = std::move(name);
    f.typeName = ValueCodec<V>::TypeName();
    f.sceneSettable = settable;
    using M = V B::*;
    f.read = {[](const void* m, Component& c, const Json& j, LoadContext& ctx) {
                ValueCodec<V>::Read(j, static_cast<T&>(c).*BoundMember<M>(m), ctx);
              },
              member};
    f.write = {[](const void* m, const Component& c) {
                 return ValueCodec<V>::Write(static_cast<const T&>(c).*BoundMember<M>(m));
               },
               member};
    if constexpr (ValueCodec<V>::kHasRefs) {
      f.remap = {[](const void* m, Component& c, const CloneMap& map) {
                   ValueCodec<V>::Remap(static_cast<T&>(c).*BoundMember<M>(m), map);
                 },
                 member};
      f.follow = {[](const void* m, const Component& c, int index) {
                    return ValueCodec<V>::Follow(static_cast<const T&>(c).*BoundMember<M>(m),
                                                 index);
                  },
                  member};
    }
    type_.fields.push_back(std::move(f));
    return *this;
  }

  template <class Arg>
  static constexpr ArgKind KindOf() {
    if constexpr (std::is_same_v<Arg, bool>)
      return ArgKind::Bool;
    else if constexpr (std::is_integral_v<Arg> || std::is_enum_v<Arg>)
      return ArgKind::Int;
    else if constexpr (std::is_floating_point_v<Arg>)
      return ArgKind::Float;
    else if constexpr (std::is_same_v<Arg, std::string>)
      return ArgKind::String;
    else
      static_assert(sizeof(Arg) == 0, "unsupported operation argument");
  }
  template <class Arg>
  static Arg ArgFrom(const Json& j) {
    if constexpr (std::is_same_v<Arg, bool>)
      return j.is_boolean() ? j.get<bool>() : false;
    else if constexpr (std::is_integral_v<Arg> || std::is_enum_v<Arg>)
      return static_cast<Arg>(j.is_number() ? j.get<long long>() : 0);
    else if constexpr (std::is_floating_point_v<Arg>)
      return j.is_number() ? j.get<Arg>() : Arg{};
    else
      return j.is_string() ? j.get<std::string>() : std::string{};
  }

  ComponentType& type_;
};

template <class T>
struct Registrar {
  explicit Registrar(const char* name) {
    auto type = std::make_unique<ComponentType>();
    type->name = name;
    type->create = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
    type->clone = [](const Component& c) -> std::unique_ptr<Component> {
      return std::make_unique<T>(static_cast<const T&>(c));
    };
    type->cloneInto = [](Component& spent, const Component& c) -> Component* {
      T* at = static_cast<T*>(&spent);
      if constexpr (requires(T & t, const T& o) { t.RefillFrom(o); }) {
        at->RefillFrom(static_cast<const T&>(c));  // keeps its buffers
        return at;
      } else if constexpr (std::is_copy_assignable_v<T>) {
        *at = static_cast<const T&>(c);  // memberwise, as its copy is
        return at;
      } else {
        at->~T();
        return ::new (static_cast<void*>(at)) T(static_cast<const T&>(c));
      }
    };
    // &T::Update names Component::Update exactly when no class on the way overrides it.
    type->hasUpdate = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
    type->hasFixedUpdate = !std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
    Schema<T> schema(*type);
    T::Describe(schema);
    Registry::Get().Add(std::move(type), std::type_index(typeid(T)));
  }
};

}  // namespace groove

// Put once in a component's .cpp: registers the type under its class name.
#define GROOVE_COMPONENT(T) static const ::groove::Registrar<T> groove_registrar_##T(#T);  // NOLINT
