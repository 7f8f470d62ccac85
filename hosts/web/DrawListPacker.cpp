// Draw items to painter records. The record vector keeps its capacity, so
// a steady frame packs without allocating.
#include "hosts/web/DrawListPacker.h"

namespace groove {

int DrawListPacker::SpriteNumber(const std::string& name) {
  auto it = sprites_.find(name);
  if (it != sprites_.end()) return it->second;
  int number = static_cast<int>(sprites_.size()) + 1;
  sprites_.emplace(name, number);
  if (onNewSprite_) onNewSprite_(number, name);
  return number;
}

void DrawListPacker::Pack(const DrawList& list) {
  records_.clear();
  for (const DrawItem& item : list.items) {
    Record r{};
    r.kind = static_cast<float>(item.kind);
    r.x = item.position.x;
    r.y = item.position.y;
    r.w = item.size.x;
    r.h = item.size.y;
    r.pivotX = item.pivot.x;
    r.pivotY = item.pivot.y;
    r.rotation = item.rotation;
    r.r = item.color.r;
    r.g = item.color.g;
    r.b = item.color.b;
    r.a = item.color.a;
    r.fontSize = item.fontSize;
    r.flags = (item.flipX ? 1 : 0) | (item.flipY ? 2 : 0) | (item.bold ? 4 : 0) |
              ((item.alignH + 1) & 3) << 4 | ((item.alignV + 1) & 3) << 6;
    if (item.kind == DrawItem::Kind::Sprite) {
      if (!item.sprite || item.sprite->empty()) continue;
      r.ref = SpriteNumber(*item.sprite);
    } else if (item.kind == DrawItem::Kind::Text) {
      if (!item.text || item.text->empty()) continue;
      // Addresses are 32-bit in the module; natively only the length is meaningful.
      r.ref = static_cast<int32_t>(reinterpret_cast<intptr_t>(item.text->data()));
      r.length = static_cast<int32_t>(item.text->size());
    }
    records_.push_back(r);
  }
}

}  // namespace groove
