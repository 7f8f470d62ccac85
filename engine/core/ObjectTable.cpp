// Slot table behind handles.
#include "engine/core/ObjectTable.h"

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

}  // namespace groove
