// Hit test of a placed UI rectangle.
#include "engine/ui/UIBox.h"

#include "engine/core/FloatMath.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/DrawList.h"
#include "engine/ui/UISystem.h"

namespace groove {

bool UIBox::Contains(Vec2 p) const {
  if (rotation != 0) {  // into the rectangle's own axes, about the pivot
    Vec2 c = PivotPoint();
    float r = -rotation * kDeg2Rad;
    float cs = Cos(r), sn = Sin(r);
    Vec2 d = p - c;
    p = c + Vec2{d.x * cs - d.y * sn, d.x * sn + d.y * cs};
  }
  return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
}

}  // namespace groove
