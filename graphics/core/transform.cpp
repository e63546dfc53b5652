// The transformation state and the window inquiry.
#include "graphics/core/transform.h"

#include "graphics/core/entry.h"

namespace trevan {

TransformState& transformState() {
  static TransformState s;
  return s;
}

void resetTransformStateForTests() { transformState() = TransformState{}; }

void DATWIN(float& xmin, float& xmax, float& ymin, float& ymax, float& zmin, float& zmax) {
  constexpr PublicRoutine kThis = publicRoutine("DATWIN");
  ENTCHK(kThis.number, kThis.requirement);
  const auto& b = transformState().window.bounds;
  xmin = b[0];
  xmax = b[1];
  ymin = b[2];
  ymax = b[3];
  zmin = b[4];
  zmax = b[5];
}

}  // namespace trevan
