// Aspect ratio fitter fields.
#include "engine/ui/RatioFitter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/DrawList.h"
#include "engine/ui/UISystem.h"

namespace groove {

// Declares the fitter's two fields and checks them; the sizing itself is not done here.
void RatioFitter::Describe(Schema<RatioFitter>& s) {
  s.Field("aspectMode", &RatioFitter::aspectMode).Field("aspectRatio", &RatioFitter::aspectRatio);
}

GROOVE_COMPONENT(RatioFitter)

void RatioFitter::Validate() {
  // Compared as an integer, since the enum may hold a number that matches none of its modes.
  int m = static_cast<int>(aspectMode);
  if (m < 0 || m > 4) throw LoadError("field \"aspectMode\": 0 to 4");
  // Written as a negation so that NaN is refused too; aspectRatio <= 0 would let it through.
  if (!(aspectRatio > 0)) throw LoadError("field \"aspectRatio\": must be above 0");
}

}  // namespace groove
