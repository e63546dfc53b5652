// The keyboard abort as the program's command loop meets it: after a
// request the command input library's abort check asks the screen-window
// driver, which finds Shift+Esc pressed on its window and asks the user in
// the box "Abort command"; Yes ends the request as aborted.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "combine/entry.h"
#include "frame/cmdin/abort_key.h"
#include "frame/cmdin/pick_hooks.h"
#include "frame/cmdin/test_support.h"
#include "frame/shell/shell.h"
#include "graphics/core/devices.h"
#include "graphics/core/entry.h"
#include "graphics/core/protocol.h"
#include "graphics/drivers/screen/input.h"
#include "graphics/drivers/screen/screen_driver.h"
#include "graphics/drivers/screen/window_table.h"
#include "platform/winsys_memory.h"

namespace trevan {
namespace {

class KeyboardAbort : public cmdin_test::CommandInput {
 protected:
  void SetUp() override {
    CommandInput::SetUp();
    RegisterHooks();  // as the program's start-up: the abort check is the driver's
    resetGraphicsCoreForTests();
    resetScreenDriverForTests();
    auto memory = std::make_unique<winsys::MemoryDisplay>();
    display_ = memory.get();
    winsys::useDisplayForTests(std::move(memory));
    setYesNoAnswerForTests([this](std::string_view caption, std::string_view text) {
      boxes_.push_back(std::string(caption) + "|" + std::string(text));
      return answer_;
    });
  }
  void TearDown() override {
    setYesNoAnswerForTests({});
    resetScreenDriverForTests();
    winsys::resetWindowSystemForTests();
    resetGraphicsCoreForTests();
    resetAbortKeyHookForTests();
    resetPickHooksForTests();
    CommandInput::TearDown();
  }

  // Opens the screen-window driver with its window 1, as the picture menus do.
  static void openScreen() {
    clearDeviceOptions();
    ControlBlock& cb = controlBlock();
    cb = ControlBlock{};
    cb.word(3) = 72 * 256 + 2;
    cb.controlWord = 16 * 256 + 64;
    WINDRV(4, orderBlock(), cb);
  }
  // Shift+Esc on device window 1, queued as the window system gives it.
  void shiftEscape() {
    winsys::Event e;
    e.kind = winsys::EventKind::Key;
    e.window = screenWindowTable().at(1).handle;
    e.key = winsys::kKeyEscape;
    e.modifiers = winsys::kShift;
    display_->postEvent(e);
  }

  winsys::MemoryDisplay* display_ = nullptr;  // owned by the window-system layer
  std::vector<std::string> boxes_;            // the boxes shown
  bool answer_ = true;                        // the user's answer
};

TEST_F(KeyboardAbort, ShiftEscapeAnsweredYesAbortsTheRequest) {
  start({"merge", "copy", "exit"});
  openScreen();
  shiftEscape();
  EXPECT_EQ(command(), 0);  // MERGE was read, but the request was aborted
  EXPECT_EQ(boxes_, std::vector<std::string>{"Abort command|Enter YES to abort command, NO to continue"});
  EXPECT_TRUE(logHas("TERMINATED BY CONTROL-C OR <SHIFT><ESC>"));
  // No: the command stands, and the message is not repeated.
  answer_ = false;
  shiftEscape();
  EXPECT_EQ(command(), 2);
  EXPECT_EQ(boxes_.size(), 2u);
  // Without a key press nothing is asked.
  EXPECT_EQ(command(), 3);
  EXPECT_EQ(boxes_.size(), 2u);
  int terminated = 0;
  for (const std::string& l : logLines())
    if (l.find("TERMINATED BY CONTROL-C OR <SHIFT><ESC>") != std::string::npos) ++terminated;
  EXPECT_EQ(terminated, 1);
}

TEST_F(KeyboardAbort, FromACommandFileTheInputGoesBackToTheTerminal) {
  start({"exit"});
  commandFile("job.cmd", {"merge", "copy"});
  openScreen();
  shiftEscape();
  EXPECT_EQ(command(), 0);
  EXPECT_TRUE(logHas("STOPPED READING FROM COMMAND INPUT FILE"));
  EXPECT_EQ(command(), 3);  // the terminal's EXIT, not the file's COPY
}

TEST_F(KeyboardAbort, WithoutAScreenWindowTheKeyIsNeverAsked) {
  start({"merge"});
  EXPECT_EQ(command(), 1);
  EXPECT_TRUE(boxes_.empty());
}

}  // namespace
}  // namespace trevan
