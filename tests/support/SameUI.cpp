// Comparing two runtimes' UI state.
#include "support/SameUI.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/render/DrawList.h"
#include "engine/ui/RectTransform.h"
#include "hosts/common/StateDigest.h"

namespace groove::test {

namespace {
// Compares bytes, which is stricter than ==: 0.0 and -0.0 differ here, while two NaNs with the
// same bits match.
bool SameBits(const Vec3& a, const Vec3& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

// Objects and draw items are paired by index, so their order counts too. A failed ASSERT leaves
// this function at once but not the calling test; a failed EXPECT lets the comparison go on and
// report further differences.
void ExpectSameUI(Runtime& kept, Runtime& full, const std::string& when, bool deep) {
  const auto& ka = kept.scene()->Objects();
  const auto& fa = full.scene()->Objects();
  // Equal sizes are needed before the loop, which uses one index for both lists.
  ASSERT_EQ(ka.size(), fa.size()) << when;
  for (size_t i = 0; i < ka.size(); ++i) {
    const GameObject& k = *ka[i];
    const GameObject& f = *fa[i];
    ASSERT_EQ(k.name, f.name) << when;
    EXPECT_TRUE(SameBits(k.localPosition, f.localPosition))
        << when << ": " << k.name << " at " << k.localPosition.x << "," << k.localPosition.y
        << " instead of " << f.localPosition.x << "," << f.localPosition.y;
    const auto* kr = k.GetComponent<RectTransform>();
    const auto* fr = f.GetComponent<RectTransform>();
    // Without a rect on both sides, the pair gets no check beyond name and local position.
    if (!kr || !fr) continue;
    if (deep) {
      // Each field is compared as its serialized text, so a failure can name the field. The box
      // check below is then skipped.
      for (const FieldInfo& field : kr->Type().fields)
        EXPECT_EQ(field.write(*kr).dump(), field.write(*fr).dump())
            << when << ": " << k.name << "." << field.name;
      continue;
    }
    const UIBox a = kr->Box(), b = fr->Box();
    EXPECT_TRUE(a.min == b.min && a.max == b.max && a.pivot == b.pivot &&
                a.rotation == b.rotation && a.pixelScale == b.pixelScale)
        << when << ": " << k.name << "'s rect";
  }
  if (deep) {
    EXPECT_EQ(host::StateDigest::Of(kept), host::StateDigest::Of(full)) << when;
  }
  const auto& ki = kept.drawList().items;
  const auto& fi = full.drawList().items;
  ASSERT_EQ(ki.size(), fi.size()) << when;
  for (size_t i = 0; i < ki.size(); ++i) {
    const DrawItem& a = ki[i];
    const DrawItem& b = fi[i];
    // Text is compared by content, not by pointer: two nulls match, one null does not, and
    // separate strings both holding "OK" do.
    const bool same = a.kind == b.kind && a.position == b.position && a.size == b.size &&
                      a.pivot == b.pivot && a.rotation == b.rotation && a.flipX == b.flipX &&
                      a.flipY == b.flipY && a.color == b.color &&
                      (a.text ? b.text && *a.text == *b.text : !b.text);
    EXPECT_TRUE(same) << when << ": draw item " << i;
  }
}

}  // namespace groove::test
