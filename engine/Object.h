// Identity of everything a scene owns (objects and components) and the
// handles through which the game refers to them. A handle names a slot and
// the generation it was taken in; once the thing is destroyed the slot's
// generation moves on and every old handle reads as null.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace groove {

class Object {
 public:
  Object();
  Object(const Object&);  // a copy is a new thing with an identity of its own
  Object& operator=(const Object&) { return *this; }
  virtual ~Object();

  uint32_t SlotIndex() const { return slot_; }
  uint32_t Generation() const { return generation_; }

 private:
  uint32_t slot_ = 0;
  uint32_t generation_ = 0;
};

// Process-wide table of live objects. Handles outlive scenes, so the table
// is not owned by any scene. Single-threaded like the rest of the runtime.
class ObjectTable {
 public:
  static Object* Lookup(uint32_t slot, uint32_t generation) {
    auto& e = Entries();
    if (slot == 0 || slot >= e.size() || e[slot].generation != generation) return nullptr;
    return e[slot].object;
  }
  static size_t LiveCount();

 private:
  friend class Object;
  struct Entry {
    Object* object = nullptr;
    uint32_t generation = 0;
  };
  static std::vector<Entry>& Entries();
  static std::vector<uint32_t>& FreeSlots();
};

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
