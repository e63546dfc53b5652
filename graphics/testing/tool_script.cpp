// Scripted input tools on a device of the recording driver.
#include "graphics/testing/tool_script.h"

#include <algorithm>

namespace trevan::testing {

void ToolScript::attach(DeviceScript& device) {
  device.onControl = [this](OrderBlock& order, ControlBlock& control) { answer(order, control); };
}

void ToolScript::answer(OrderBlock& order, ControlBlock& control) {
  const int integerCount = std::clamp(control.word(2), 0, 80);
  const int realCount = std::clamp(control.word(4), 0, 40);
  switch (control.code()) {
    case 70: {
      ToolWait wait;
      // The wait's tool list is clamped to 125 words on its own, not to the 80 used for the
      // integer count.
      for (int k = 1; k <= std::clamp(control.word(2), 0, 125); ++k)
        wait.tools.push_back(order.integer(k));
      wait.timeout = control.real(5);
      waits.push_back(std::move(wait));
      // -1 is the answer once waitAnswers is used up.
      control.word(3) = -1;
      if (!waitAnswers.empty()) {
        control.word(3) = waitAnswers.front();
        waitAnswers.pop_front();
      }
      break;
    }
    case 72: {
      toolsRead.push_back(control.word(1));
      ToolRead read;
      if (!reads.empty()) {
        read = reads.front();
        reads.pop_front();
      }
      // Positions past the scripted integers are filled with 0, so a short ToolRead still clears
      // every asked position.
      for (int i = 0; i < integerCount; ++i)
        order.setInteger(1 + i,
                         static_cast<std::size_t>(i) < read.integers.size() ? read.integers[i] : 0);
      // With 80 integers there is no free word before the reals, so the window is not written.
      if (integerCount < 80) order.setInteger(integerCount + 1, read.window);
      for (int j = 0; j < realCount; ++j)
        order.setReal(kFirstRealPosition + j,
                      static_cast<std::size_t>(j) < read.reals.size() ? read.reals[j] : 0.0F);
      break;
    }
    case 73: {
      ToolWrite write;
      write.tool = control.word(1);
      for (int i = 0; i < integerCount; ++i) write.integers.push_back(order.integer(1 + i));
      for (int j = 0; j < realCount; ++j) write.reals.push_back(order.real(kFirstRealPosition + j));
      if (integerCount < 80) write.windowWord = order.integer(integerCount + 1);
      // Example: with 3 integers, the window word is position 4 and the following words are
      // positions 5 to 8, stopping before kFirstRealPosition.
      for (int p = integerCount + 2; p <= std::min(integerCount + 5, kFirstRealPosition - 1); ++p)
        write.followingWords.push_back(order.integer(p));
      writes.push_back(std::move(write));
      break;
    }
    // Any other control leaves both blocks untouched.
    default:
      break;
  }
}

}  // namespace trevan::testing
