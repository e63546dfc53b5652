// Input state of the graphics core: the tools enabled for event input, the
// tool list of a locator request and the device window of the last input.
// It is set up by the first tool routine and reset by VOPX; the defaults do
// not touch it.
#pragma once

#include <array>
#include <vector>

namespace trevan {

// Most tools in one wait, and most tools enabled for event input.
inline constexpr int kMaxTools = 20;

// The input state.
struct InputState {
  bool setUp = false;               // set up by the first tool routine; cleared by VOPX
  std::vector<int> eventTools;      // tools enabled for event input (at most 20)
  std::array<int, 2> requestList = {0, -1};  // REQLOC's tool list: one tool, then -1
  int lastWindow = 0;               // device window of the last tool read
};

// The input state of the run.
InputState& inputState();
// Puts it back to its state after load. For tests.
void resetInputStateForTests();

}  // namespace trevan
