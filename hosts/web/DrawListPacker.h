// The frame's draw list as flat records that the page's painter reads
// straight out of the module's memory: one call across to JavaScript a
// frame, whatever the number of items. Sprite names become small numbers
// the painter learns once; texts are passed as pointer and length. Free of
// emscripten, so it is tested natively.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/DrawList.h"

namespace groove {

class DrawListPacker {
 public:
  // The layout the painters read, through the table in hosts/web/js/record.js
  // (DrawListPackerTest checks that the two agree): 16 four-byte words.
  struct Record {
    float kind;  // DrawItem::Kind
    float x, y, w, h;
    float pivotX, pivotY;
    float rotation;
    float r, g, b, a;
    float fontSize;
    int32_t flags;   // 1 flipX, 2 flipY, 4 bold; alignH + 1 at bits 4-5, alignV + 1 at bits 6-7
    int32_t ref;     // sprite number, or a text's address
    int32_t length;  // a text's length in bytes
  };
  static_assert(sizeof(Record) == 16 * 4, "the painter reads 16 words a record");

  // Called with each sprite name the first time it is seen, and its number.
  using NewSprite = std::function<void(int number, const std::string& name)>;
  explicit DrawListPacker(NewSprite onNewSprite) : onNewSprite_(std::move(onNewSprite)) {}

  void Pack(const DrawList& list);
  const Record* records() const { return records_.data(); }
  int count() const { return static_cast<int>(records_.size()); }
  int SpriteNumber(const std::string& name);

 private:
  std::vector<Record> records_;
  std::unordered_map<std::string, int> sprites_;
  NewSprite onNewSprite_;
};

}  // namespace groove
