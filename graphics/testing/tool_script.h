// Test support: scripted input tools on a device of the recording driver.
//
// attach() makes a ToolScript answer the input controls of one device of
// the recording driver: each wait (control 70) answers the next of
// `waitAnswers` in word 3 (the position of the tool that fired, 0 no tool
// can fire, -1 the time-out), each tool read (control 72) the next of
// `reads` (integers from position 1, the device window after them, reals
// from position 81). It keeps what the core sent: the tools and time-out
// of each wait and the data of each tool write (control 73). Pending
// errors (control 67) stay with DeviceScript::pendingErrors.
//
//   testing::ToolScript tools;
//   tools.attach(driver.installAs(72));
//   tools.waitAnswers = {1};
//   tools.reads = {{{65, 2}, 3, {0.5F, 0.25F}}};  // integers, window, reals
//   INWAIT(-1.0F, list, ints, 2, reals, 2);   // READWI then gives 3
#pragma once

#include <deque>
#include <utility>
#include <vector>

#include "graphics/core/protocol.h"
#include "graphics/testing/recording_driver.h"

namespace trevan::testing {

// The answer of one tool read.
struct ToolRead {
  ToolRead(std::vector<int> i = {}, int w = 1, std::vector<float> r = {})
      : integers(std::move(i)), window(w), reals(std::move(r)) {}

  std::vector<int> integers;  // from position 1, as far as asked
  int window = 1;             // the device window of the input, after the integers
  std::vector<float> reals;   // from position 81, as far as asked
};

// One wait the device received.
struct ToolWait {
  std::vector<int> tools;  // the driver's tool words (tool + 256 * class)
  float timeout = 0;       // the time-out as given
};

// One tool write the device received.
struct ToolWrite {
  int tool = 0;                 // the driver's tool word
  std::vector<int> integers;    // the integers written
  std::vector<float> reals;     // the reals written
  int windowWord = 0;           // the word after the integers (0 with 80 integers)
  std::vector<int> followingWords;  // the order-block words after that one, up to 4
};

class ToolScript {
 public:
  // Answers the input controls of `device` from now on; the script must
  // outlive the device's use.
  void attach(DeviceScript& device);

  std::deque<int> waitAnswers;  // control 70 answers in turn; -1 (time-out) once used up
  std::deque<ToolRead> reads;   // control 72 answers in turn; zeros in window 1 once used up
  std::vector<ToolWait> waits;    // the waits received
  std::vector<int> toolsRead;     // the driver's tool word of each read received
  std::vector<ToolWrite> writes;  // the writes received

 private:
  void answer(OrderBlock& order, ControlBlock& control);
};

}  // namespace trevan::testing
