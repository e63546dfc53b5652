// The fill state.
#include "graphics/core/fill.h"

namespace trevan {

FillState& fillState() {
  static FillState s;
  return s;
}

void resetFillStateForTests() { fillState() = FillState{}; }

}  // namespace trevan
