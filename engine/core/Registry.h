// The one registry of component types: each component declares its fields
// and public operations once, beside its class. Scene loading, prefab
// instantiation, button clicks, animation events and the runner's state dump
// all go through it.
#pragma once

#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/ComponentType.h"
#include "engine/core/Json.h"

namespace groove {

class Registry {
 public:
  static Registry& Get();
  void Add(std::unique_ptr<ComponentType> type, std::type_index cppType);
  const ComponentType* Find(std::string_view name) const;
  const ComponentType* Find(std::type_index cppType) const;
  template <class T>
  const ComponentType* Of() const {
    return Find(std::type_index(typeid(T)));
  }
  const std::vector<std::unique_ptr<ComponentType>>& Types() const { return types_; }

 private:
  std::vector<std::unique_ptr<ComponentType>> types_;
  std::unordered_map<std::type_index, const ComponentType*> byCppType_;
};

}  // namespace groove
