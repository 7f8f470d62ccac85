// Taking and giving back a handle slot.
#include "engine/core/Object.h"

#include "engine/core/ObjectTable.h"

namespace groove {

Object::Object() {
  auto& entries = ObjectTable::Entries();
  auto& free = ObjectTable::FreeSlots();
  if (!free.empty()) {
    slot_ = free.back();
    free.pop_back();
  } else {
    slot_ = static_cast<uint32_t>(entries.size());
    entries.push_back({});
  }
  entries[slot_].object = this;
  generation_ = ++entries[slot_].generation;
}

Object::Object(const Object&) : Object() {}

void Object::Renew() {
  auto& entries = ObjectTable::Entries();
  entries[slot_].object = nullptr;
  generation_ = ++entries[slot_].generation;
  entries[slot_].object = this;
}

Object::~Object() {
  auto& entries = ObjectTable::Entries();
  entries[slot_].object = nullptr;
  ++entries[slot_].generation;  // every handle taken so far now reads null
  ObjectTable::FreeSlots().push_back(slot_);
}

}  // namespace groove
