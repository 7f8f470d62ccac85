// The handle table: slots of live objects and their generations. Once a
// thing is destroyed its slot's generation moves on and every old handle
// reads as null.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"

namespace groove {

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

}  // namespace groove
