// The records the page's painter reads: numbers for sprite names, learnt
// once; texts by address and length; items with nothing to draw left out.
#include "hosts/web/DrawListPacker.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace groove
