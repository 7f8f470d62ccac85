// The handle table: slots of live objects and their generations. Once a
// thing is destroyed its slot's generation moves on and every old handle
// reads as null.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"

namespace groove {

// Process-wide table of live objects, kept so on purpose. A handle (Ref) is
// two 32-bit numbers and nothing else: the components hold many and every
// per-frame pass reads them, and a handle is made from a bare pointer (a
// field set from code, a copy of a template) where no scene or runtime is at
// hand. Handles also outlive scenes: one kept across a scene change reads as
// null once its target is gone, which needs a table that outlives the scene.
// A table per runtime would mean a third word in every handle, or a current
// runtime to look it up in.
//
// What that costs two runtimes in one process (the tests make several):
// - they must run on one thread, one at a time: the table is not locked;
// - slots are shared, so the slot numbers, and LiveCount(), depend on what
//   else lives in the process; nothing the game does may depend on a slot's
//   value (the audio list uses slot and generation only as an identity);
// - a handle from one runtime resolves in the other too (a slot belongs to
//   exactly one object, so it finds that object, never a wrong one): keeping
//   handles to themselves is the runtimes' own discipline.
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
  // Inline, for every handle read (Ref::get) asks for it, many times a
  // frame; made at its first use, so that an object made while the program
  // starts finds it.
  static std::vector<Entry>& Entries() {
    static std::vector<Entry> entries(1);  // slot 0 is the null slot
    return entries;
  }
  static std::vector<uint32_t>& FreeSlots();
};

}  // namespace groove
