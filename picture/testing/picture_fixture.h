// Test support: a fixture for tests of the picture library.
//
// Each test starts from the graphics core's state after load (the graphics
// error reports on unit 6, a recording driver ready to be installed), with
// the message library started on a log of its own and every block of the
// picture library back at its start: no named colours, an unassigned
// colour-code table, free device slots, one view, no item table and PICK
// off. openDevice() opens a recording device, makes it the current picture
// device of slot 1 and begins picture segment 1 on it.
//
// Fatal reports stop the program: call flushLogs() before EXPECT_EXIT; after
// the child has ended, messageLines() holds what it wrote.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "frame/messages/notixa.h"
#include "frame/start/utilor.h"
#include "graphics/core/devices.h"
#include "graphics/testing/core_fixture.h"
#include "picture/buttons/buttons.h"
#include "picture/colours/colours.h"
#include "picture/devices/devices.h"
#include "picture/items/items.h"
#include "picture/menu_draw/menu_draw.h"
#include "picture/pick_hooks/pick_hooks.h"
#include "picture/views/views.h"
#include "platform/recio.h"
#include "platform/testing/test_files.h"

namespace trevan::testing {

// The fixture.
class PictureTest : public GraphicsCoreTest {
 protected:
  static constexpr int kMessageUnit = 20;  // the message library's log
  static constexpr int kOutputUnit = 21;   // standard output of the message library

  void SetUp() override {
    GraphicsCoreTest::SetUp();
    resetPictureLibrary();
    resetMessageLibraryForTests();
    resetUtilityModuleForTests();
    messagePath_ = dir_.path() + "/messages.txt";
    ASSERT_EQ(recio::open(kMessageUnit, messagePath_, recio::Disposition::New,
                          recio::Form::Formatted),
              0);
    ASSERT_EQ(recio::open(kOutputUnit, dir_.path() + "/output.txt", recio::Disposition::New,
                          recio::Form::Formatted),
              0);
    int input = 5;
    int output = kOutputUnit;
    STDUNT(1, input, output);
    int nstars = 5;
    int mstaru = 5;
    NOTIXA(kMessageUnit, nstars, mstaru);
    MSGDSU(2);
  }
  void TearDown() override {
    resetPictureLibrary();
    resetMessageLibraryForTests();
    resetUtilityModuleForTests();
    GraphicsCoreTest::TearDown();
  }

  // Opens the recording driver as device `code` (flags 35: a colour table)
  // and makes it the current picture device of slot 1 with `kind` and
  // `colours`, with segment 1 begun; the calls of the opening are forgotten.
  DeviceScript& openDevice(int kind, int colours, int code = 72, int flags = 35) {
    DeviceScript& s = driver.installAs(code);
    s.deviceClass = 4;
    s.capability = 417;
    s.flags = flags;
    NITDEV(code);
    BGNPIC(1);
    PictureDeviceSlots& slots = pictureDeviceSlots();
    slots.slots[0] = PictureDeviceSlot{code, kSlotCurrent, kind, colours, 1};
    slots.current = 1;
    driver.clear();
    return s;
  }
  // View v's clip rectangle := the edges of its viewport box as the window
  // layout sets them: left, top, right, bottom, each from one corner to the
  // next going round clockwise from the low corner.
  static void clipToViewport(int v) {
    const std::array<float, 6>& b = viewAt(v)->box;
    const float z = b[2];
    pictureState().viewportEdges[static_cast<std::size_t>(v - 1)] = {
        b[0], b[1], z, b[0], b[4], z,   // left: up
        b[0], b[4], z, b[3], b[4], z,   // top: right
        b[3], b[4], z, b[3], b[1], z,   // right: down
        b[3], b[1], z, b[0], b[1], z};  // bottom: left
  }
  // The message library's log lines so far.
  std::vector<std::string> messageLines() {
    (void)recio::flush(kMessageUnit);
    return slurpLines(messagePath_);
  }
  // The message log's lines so far without the blank ones.
  std::vector<std::string> messages() {
    std::vector<std::string> lines;
    for (std::string& l : messageLines())
      if (l.find_first_not_of(' ') != std::string::npos) lines.push_back(std::move(l));
    return lines;
  }
  // The lines written so far on the output unit (prompts).
  std::vector<std::string> outputLines() {
    (void)recio::flush(kOutputUnit);
    return slurpLines(dir_.path() + "/output.txt");
  }
  // A file of the test's own directory.
  std::string testFile(const std::string& name) const { return dir_.path() + "/" + name; }
  // Writes out what the logs hold in their buffers (before a death test).
  void flushLogs() {
    flushLog();
    (void)recio::flush(kMessageUnit);
  }

 private:
  // Every block of the picture library back at its start.
  static void resetPictureLibrary() {
    resetNamedColoursForTests();
    resetColourCodeTableForTests();
    resetPictureDevicesForTests();
    resetPickStateForTests();
    resetButtonsForTests();
    resetMenuDrawForTests();
    resetViewState();
    resetItemExtentsForTests();
  }

  TempDir dir_{"trevan-picture"};  // holds the message log
  std::string messagePath_;        // the message log's file
};

}  // namespace trevan::testing
