// The colour state.
#include "graphics/core/colour.h"

namespace trevan {

ColourState& colourState() {
  static ColourState s;
  return s;
}

void resetColourStateForTests() { colourState() = ColourState{}; }

}  // namespace trevan
