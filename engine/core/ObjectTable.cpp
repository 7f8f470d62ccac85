// Slot table behind handles.
#include "engine/core/ObjectTable.h"

namespace groove {

std::vector<uint32_t>& ObjectTable::FreeSlots() {
  static std::vector<uint32_t> free;
  return free;
}

size_t ObjectTable::LiveCount() {
  return Entries().size() - 1 - FreeSlots().size();
}

}  // namespace groove
