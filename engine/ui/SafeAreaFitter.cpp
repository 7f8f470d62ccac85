// Safe-area fitter fields; the layout does the fitting (UISystem).
#include "engine/ui/SafeAreaFitter.h"

namespace groove {

void SafeAreaFitter::Describe(Schema<SafeAreaFitter>& s) {
  s.Field("top", &SafeAreaFitter::top)
      .Field("bottom", &SafeAreaFitter::bottom)
      .Field("left", &SafeAreaFitter::left)
      .Field("right", &SafeAreaFitter::right);
}

GROOVE_COMPONENT(SafeAreaFitter)

}  // namespace groove
