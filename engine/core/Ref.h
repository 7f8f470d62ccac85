// The handle through which the game refers to an object or component.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "engine/core/Object.h"
#include "engine/core/ObjectTable.h"

namespace groove {

// A reference to an object or component. Reads as null once the target is gone.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT: null converts like a pointer
  Ref(T* p) {             // NOLINT: a live pointer converts like a pointer
    if (p) {
      slot_ = static_cast<const Object*>(p)->SlotIndex();
      generation_ = static_cast<const Object*>(p)->Generation();
    }
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.get())) {}  // NOLINT

  T* get() const { return static_cast<T*>(ObjectTable::Lookup(slot_, generation_)); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  bool operator==(const T* p) const { return get() == p; }
  bool IsSet() const { return slot_ != 0; }  // set once, whether or not still alive

 private:
  uint32_t slot_ = 0;
  uint32_t generation_ = 0;
};

}  // namespace groove
