// Slot table behind handles.
#include "engine/Object.h"

namespace groove {

std::vector<ObjectTable::Entry>& ObjectTable::Entries() {
  static std::vector<Entry> entries(1);  // slot 0 is the null slot
  return entries;
}

std::vector<uint32_t>& ObjectTable::FreeSlots() {
  static std::vector<uint32_t> free;
  return free;
}

size_t ObjectTable::LiveCount() {
  return Entries().size() - 1 - FreeSlots().size();
}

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

Object::~Object() {
  auto& entries = ObjectTable::Entries();
  entries[slot_].object = nullptr;
  ++entries[slot_].generation;  // every handle taken so far now reads null
  ObjectTable::FreeSlots().push_back(slot_);
}

}  // namespace groove
