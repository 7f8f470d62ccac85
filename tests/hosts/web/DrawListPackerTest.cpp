// The records the page's painter reads: numbers for sprite names, learnt
// once; texts by address and length; items with nothing to draw left out.
#include "hosts/web/DrawListPacker.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

namespace groove {
namespace {

TEST(DrawListPackerTest, SpritesAreNumberedOnceAndFieldsLandInTheirWords) {
  std::vector<std::pair<int, std::string>> learnt;
  DrawListPacker packer([&](int n, const std::string& name) { learnt.emplace_back(n, name); });
  std::string coin = "coin", plane = "plane", empty, text = "Score: 7.5";
  DrawList list;
  DrawItem a;
  a.sprite = &coin;
  a.position = {1, 2};
  a.size = {3, 4};
  a.rotation = 30;
  a.flipX = true;
  a.color = {0.5f, 1, 1, 0.25f};
  DrawItem b = a;
  b.sprite = &plane;
  DrawItem c = a;  // coin again
  DrawItem none = a;
  none.sprite = &empty;
  DrawItem label;
  label.kind = DrawItem::Kind::Text;
  label.text = &text;
  label.alignH = 1;
  label.alignV = -1;
  label.bold = true;
  list.items = {a, b, c, none, label};
  packer.Pack(list);
  packer.Pack(list);  // a second frame learns nothing new
  ASSERT_EQ(packer.count(), 4);
  ASSERT_EQ(learnt.size(), 2u);
  EXPECT_EQ(learnt[0], (std::pair<int, std::string>{1, "coin"}));
  EXPECT_EQ(learnt[1], (std::pair<int, std::string>{2, "plane"}));
  const DrawListPacker::Record* r = packer.records();
  EXPECT_EQ(r[0].ref, 1);
  EXPECT_EQ(r[1].ref, 2);
  EXPECT_EQ(r[2].ref, 1);
  EXPECT_FLOAT_EQ(r[0].x, 1);
  EXPECT_FLOAT_EQ(r[0].h, 4);
  EXPECT_FLOAT_EQ(r[0].rotation, 30);
  EXPECT_FLOAT_EQ(r[0].a, 0.25f);
  EXPECT_EQ(r[0].flags & 3, 1);
  EXPECT_EQ(r[3].kind, static_cast<float>(DrawItem::Kind::Text));
  EXPECT_EQ(r[3].length, static_cast<int32_t>(text.size()));
  EXPECT_EQ(r[3].flags & 4, 4);
  EXPECT_EQ((r[3].flags >> 4) & 3, 2);  // right
  EXPECT_EQ((r[3].flags >> 6) & 3, 0);  // bottom
}

// The painters read the record through the table in hosts/web/js/record.js:
// every word, flag bit and kind there is the one the packer writes.
TEST(DrawListPackerTest, ThePaintersTableAgreesWithTheRecord) {
  std::ifstream file(GROOVE_TEST_DIR "/../hosts/web/js/record.js");
  ASSERT_TRUE(file) << "no hosts/web/js/record.js";
  std::stringstream text;
  text << file.rdbuf();
  std::map<std::string, int> table;
  std::string js = text.str();
  std::regex entry(R"(\n\s*(\w+): (\d+),)");
  for (auto it = std::sregex_iterator(js.begin(), js.end(), entry); it != std::sregex_iterator();
       ++it)
    table[(*it)[1]] = std::stoi((*it)[2]);
  using Record = DrawListPacker::Record;
  const std::map<std::string, size_t> words = {
      {"kind", offsetof(Record, kind)},
      {"x", offsetof(Record, x)},
      {"y", offsetof(Record, y)},
      {"w", offsetof(Record, w)},
      {"h", offsetof(Record, h)},
      {"pivotX", offsetof(Record, pivotX)},
      {"pivotY", offsetof(Record, pivotY)},
      {"rotation", offsetof(Record, rotation)},
      {"r", offsetof(Record, r)},
      {"g", offsetof(Record, g)},
      {"b", offsetof(Record, b)},
      {"a", offsetof(Record, a)},
      {"fontSize", offsetof(Record, fontSize)},
      {"flags", offsetof(Record, flags)},
      {"ref", offsetof(Record, ref)},
      {"length", offsetof(Record, length)},
  };
  EXPECT_EQ(table["words"] * 4, static_cast<int>(sizeof(Record)));
  for (const auto& [name, offset] : words) {
    ASSERT_TRUE(table.count(name)) << name << " is not in the painters' table";
    EXPECT_EQ(table[name] * 4, static_cast<int>(offset)) << name;
  }
  EXPECT_EQ(table["sprite"], static_cast<int>(DrawItem::Kind::Sprite));
  EXPECT_EQ(table["rect"], static_cast<int>(DrawItem::Kind::Rect));
  EXPECT_EQ(table["text"], static_cast<int>(DrawItem::Kind::Text));
  EXPECT_EQ(table["picture"], static_cast<int>(DrawItem::Kind::CameraPicture));

  // The flag bits, item by item: each flag alone, and each alignment.
  DrawListPacker packer(nullptr);
  DrawList list;
  for (int i = 0; i < 5; ++i) {
    DrawItem item;
    item.kind = DrawItem::Kind::Rect;
    item.flipX = i == 0;
    item.flipY = i == 1;
    item.bold = i == 2;
    item.alignH = i == 3 ? 1 : -1;
    item.alignV = i == 4 ? 1 : -1;
    list.items.push_back(item);
  }
  packer.Pack(list);
  const Record* r = packer.records();
  const int alignH = 3 << table["alignHShift"], alignV = 3 << table["alignVShift"];
  EXPECT_EQ(r[0].flags & ~(alignH | alignV), table["flipX"]);
  EXPECT_EQ(r[1].flags & ~(alignH | alignV), table["flipY"]);
  EXPECT_EQ(r[2].flags & ~(alignH | alignV), table["bold"]);
  EXPECT_EQ((r[0].flags >> table["alignHShift"]) & 3, 0);  // left + 1
  EXPECT_EQ((r[3].flags >> table["alignHShift"]) & 3, 2);  // right + 1
  EXPECT_EQ((r[0].flags >> table["alignVShift"]) & 3, 0);  // bottom + 1
  EXPECT_EQ((r[4].flags >> table["alignVShift"]) & 3, 2);  // top + 1
}

}  // namespace
}  // namespace groove
