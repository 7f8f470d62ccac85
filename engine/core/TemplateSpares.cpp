// Shelves of destroyed template copies, looked up by the template's handle.
#include "engine/core/TemplateSpares.h"

#include "engine/core/GameObject.h"
#include "engine/core/ObjectTable.h"

namespace groove {

// Finds a template's shelf by slot and generation together, so a new object in a reused slot does
// not match the old shelf; For takes over a shelf whose template is gone before it adds another.
TemplateSpares::Shelf* TemplateSpares::Find(const GameObject& original) {
  for (Shelf& s : shelves_)
    if (s.slot == original.SlotIndex() && s.generation == original.Generation()) return &s;
  return nullptr;
}

TemplateSpares::Shelf& TemplateSpares::For(const GameObject& original, size_t treeSize) {
  if (Shelf* s = Find(original)) return *s;
  Shelf* reuse = nullptr;
  for (Shelf& s : shelves_)
    if (!ObjectTable::Lookup(s.slot, s.generation)) reuse = &s;
  // Growing the vector can move the shelves, so Shelf pointers and references obtained earlier may
  // not survive this.
  if (!reuse) reuse = &shelves_.emplace_back();
  reuse->slot = original.SlotIndex();
  reuse->generation = original.Generation();
  reuse->treeSize = treeSize;
  reuse->copies = 0;
  reuse->keep = kCopiesPerTemplate;
  reuse->objects.clear();
  return *reuse;
}

}  // namespace groove
