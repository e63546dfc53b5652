// Test support: a fixture for tests of the printer driver.
//
// Each test starts with a fresh graphics core (GraphicsCoreTest), a fresh
// printer driver, a scratch home whose win.ini names the printer "Office"
// (so the machine's own printers and profiles are never seen; the spooler
// is never asked for a default destination) and the spooler seam catching
// every print job in `jobs`. open() opens the driver directly (control 64);
// order(), move(), draw() and control() (DriverEntryTest) talk to its entry
// without the core, so a test sees exactly what one order does. jobPages()
// reads the number of pages from a captured job's PostScript.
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
#include "graphics/testing/driver_fixture.h"
#include "platform/spool.h"

namespace trevan::testing {

class PrinterDriverTest : public DriverEntryTest<PRTDRV> {
 protected:
  void SetUp() override {
    DriverEntryTest::SetUp();
    resetPrinterDriverForTests();
    spool::setSpoolerStatusForTests("/no/such/lpstat");
    spool::captureJobsForTests([this](const spool::SpoolJob& j) {
      jobs.push_back(j);
      return spool::Delivery{true, {}};
    });
    printerEntry("Office,PostScript,lp");
  }
  void TearDown() override {
    resetPrinterDriverForTests();
    spool::captureJobsForTests(nullptr);
    spool::setSpoolerStatusForTests("");
    DriverEntryTest::TearDown();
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

  // The clear order with option `n`.
  static void clear(int n = 0) { order(ow(8, 4, n)); }
  // A pixel row of colour indices from (x, y), in pixels (at most 123 of them).
  static void pixelRow(int x, int y, const std::vector<int>& colours) {
    std::vector<std::uint32_t> data{word(x), word(y)};
    for (int c : colours) data.push_back(word(c));
    orderWith(ow(11, 6, static_cast<int>(data.size())), data);
  }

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
