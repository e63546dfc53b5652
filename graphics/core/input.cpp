// The input state.
#include "graphics/core/input.h"

namespace trevan {

InputState& inputState() {
  static InputState s;
  return s;
}

void resetInputStateForTests() { inputState() = InputState{}; }

}  // namespace trevan
