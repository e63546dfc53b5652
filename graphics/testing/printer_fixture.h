// Test support: a fixture for tests of the printer driver.
//
// Each test starts with a fresh graphics core (GraphicsCoreTest), a fresh
// printer driver, a scratch home whose win.ini names the printer "Office"
// (so the machine's own printers and profiles are never seen; the spooler
// is never asked for a default destination) and the spooler seam catching
// every print job in `jobs`. open() opens the driver directly (control 64);
// order(), move(), draw() and control() talk to its entry without the
// core, so a test sees exactly what one order does. jobPages() reads the
// number of pages from a captured job's PostScript.
#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "frame/testing/scratch.h"
#include "graphics/core/devices.h"
#include "graphics/core/protocol.h"
#include "graphics/drivers/printer/printer_driver.h"
#include "graphics/testing/core_fixture.h"
#include "platform/spool.h"

namespace trevan::testing {

class PrinterDriverTest : public GraphicsCoreTest {
 protected:
  void SetUp() override {
    GraphicsCoreTest::SetUp();
    resetPrinterDriverForTests();
    spool::setSpoolerStatusForTests("/no/such/lpstat");
    spool::captureJobsForTests([this](const spool::SpoolJob& j) {
      jobs.push_back(j);
      return true;
    });
    printerEntry("Office,PostScript,lp");
  }
  void TearDown() override {
    resetPrinterDriverForTests();
    spool::captureJobsForTests(nullptr);
    spool::setSpoolerStatusForTests("");
    GraphicsCoreTest::TearDown();
  }

  // Makes `entry` the default printer's entry in win.ini.
  void printerEntry(const std::string& entry) const {
    home.write("config/win.ini", "[windows]\ndevice=" + entry + "\n");
  }

  // Opens the driver with device options 9 and 10 as given; returns the control words.
  static ControlBlock open(int option9 = 0, int option10 = 15) {
    ControlBlock& cb = controlBlock();
    cb = ControlBlock{};
    cb.word(3) = 6 * 256 + 2;
    cb.word(15) = option9;
    cb.word(16) = option10;
    cb.controlWord = 16 * 256 + 64;
    PRTDRV(4, orderBlock(), cb);
    return cb;
  }
  // Ends the print job (driver function 3).
  static void release() { PRTDRV(3, orderBlock(), controlBlock()); }

  // A real as an order's data word.
  static std::uint32_t word(float v) { return std::bit_cast<std::uint32_t>(v); }
  // An integer as an order's data word.
  static std::uint32_t word(int v) { return static_cast<std::uint32_t>(v); }
  // Order word of class, function and N (N may be negative).
  static std::uint32_t ow(int cls, int function, int n = 0) {
    return static_cast<std::uint32_t>(cls) + 16U * static_cast<std::uint32_t>(function) +
           256U * static_cast<std::uint32_t>(n);
  }
  // Sends one order with data words straight to the driver.
  static void order(std::uint32_t orderWord, const std::vector<std::uint32_t>& data = {}) {
    ASSERT_LT(data.size(), static_cast<std::size_t>(kOrderBlockWords));
    OrderBlock& ob = orderBlock();
    ob.status = 0;
    ob.orderWord() = orderWord;
    for (std::size_t k = 0; k < data.size(); ++k) ob.data(static_cast<int>(k) + 1) = data[k];
    ob.count = static_cast<int>(data.size()) + 1;
    PRTDRV(2, ob, controlBlock());
    EXPECT_EQ(ob.status, 0);
  }
  // Begins a segment and ends it.
  static void begin(int segment = 1) {
    order(makeValueWord(10, static_cast<std::uint32_t>(segment)));
  }
  static void end() { order(makeValueWord(10, 0)); }
  // A move and a draw in normalised units.
  static void move(float x, float y) { order(ow(5, 1), {word(x), word(y), word(0.0F)}); }
  static void draw(float x, float y) { order(ow(5, 3), {word(x), word(y), word(0.0F)}); }
  // The clear order with option `n`.
  static void clear(int n = 0) { order(ow(8, 4, n)); }
  // A pixel row of colour indices from (x, y), in pixels (at most 123 of them).
  static void pixelRow(int x, int y, const std::vector<int>& colours) {
    std::vector<std::uint32_t> data{word(x), word(y)};
    for (int c : colours) data.push_back(word(c));
    order(ow(11, 6, static_cast<int>(data.size())), data);
  }
  // Sends a control with the given words; returns the control block after it.
  static ControlBlock control(int code, std::initializer_list<std::int32_t> words = {}) {
    ControlBlock& cb = controlBlock();
    cb = ControlBlock{};
    int k = 1;
    for (std::int32_t w : words) cb.word(k++) = w;
    cb.controlWord = static_cast<int>(words.size()) * 256 + code;
    PRTDRV(4, orderBlock(), cb);
    return cb;
  }
  // The pending error, which control 67 then clears.
  static int pendingError() { return control(67, {0}).word(1); }

  // The number of pages a captured job's PostScript declares; -1 none.
  static int jobPages(const spool::SpoolJob& job) {
    const std::string key = "%%Pages: ";
    const std::size_t at = job.postscript.find(key);
    if (at == std::string::npos) return -1;
    return std::stoi(job.postscript.substr(at + key.size()));
  }

  ScratchHome home;                   // HOME, XDG_CONFIG_HOME, /etc and the working directory
  std::vector<spool::SpoolJob> jobs;  // the print jobs handed to the spooler
};

}  // namespace trevan::testing
