// Colour state of the graphics core: the current colour index. The
// standard-colour codes of devices without a colour table are kept per
// device slot in the device table (protocol.h).
#pragma once

namespace trevan {

// The colour state.
struct ColourState {
  int currentIndex = 1;  // current colour index (1 after the defaults and every BGNPIC)
};

// The colour state of the run.
ColourState& colourState();
// Puts it back to its defaults. For tests.
void resetColourStateForTests();

}  // namespace trevan
