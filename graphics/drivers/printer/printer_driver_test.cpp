// Tests of the printer driver through its entry, with the print jobs caught
// at the spooler seam: the open and the default printer's entry, the page
// layout and characteristics, the jobs that clears start and end, the
// colours, the printer's own rules of drawing, and a driver state of its
// own beside the window-screen driver's.
#include "graphics/drivers/printer/printer_driver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "graphics/core/devices.h"
#include "graphics/core/transform.h"
#include "graphics/drivers/screen/screen_driver.h"
#include "graphics/drivers/screen/text.h"
#include "graphics/testing/printer_fixture.h"
#include "platform/testing/stand_in_spooler.h"
#include "platform/winsys_memory.h"

namespace trevan {
namespace {

using Printer = testing::PrinterDriverTest;

// ---- Open ------------------------------------------------------------------------

TEST_F(Printer, TheOpenSplitsTheDefaultPrintersEntry) {
  struct Case {
    const char* entry;
    int error;           // pending error after the open
    const char* device;  // the printer the jobs go to
  };
  const Case cases[] = {
      {"a,b, c", 0, "a"},
      {"Office Laser,PostScript,FILE:out.ps", 0, "Office Laser"},
      {"a,b", 234, ""},
      {",,,", 234, ""},
      {"a,,c", 234, ""},
      {"", 234, ""},  // and the spooler names no default destination
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    resetPrinterDriverForTests();
    printerEntry(c.entry);
    const ControlBlock cb = open();
    EXPECT_EQ(cb.word(4), 4);
    EXPECT_EQ(cb.word(5), 289);
    EXPECT_EQ(cb.word(6), 35);
    EXPECT_EQ(pendingError(), c.error);
    EXPECT_EQ(pendingError(), 0);  // read once, then cleared
    EXPECT_EQ(printerDevice().open, c.error == 0);
    if (c.error == 0) {
      EXPECT_EQ(printerDevice().printer.device, c.device);
    }
    release();
  }
  // "a,b, c": driver and port without the blank after the second comma.
  printerEntry("a,b, c");
  open();
  EXPECT_EQ(printerDevice().printer.driver, "b");
  EXPECT_EQ(printerDevice().printer.port, "c");
}

TEST_F(Printer, AFailedOpenLeavesThePrinterAloneUntilRelease) {
  printerEntry(",,,");
  open();
  move(0.1F, 0.1F);
  draw(0.9F, 0.9F);
  pixelRow(0, 0, {1, 1, 1});
  clear();
  order(ow(13, 0));
  control(71);
  control(73);  // would clear the pending error of an open device
  EXPECT_EQ(control(65, {25, 1, 6, 81}).word(1), 25);  // nothing answered
  EXPECT_FALSE(printerDevice().job);
  EXPECT_EQ(printerDevice().jobsStarted, 0);
  EXPECT_EQ(pendingError(), 234);
  release();
  EXPECT_TRUE(jobs.empty());
  // After the release a printer that is there opens.
  printerEntry("Office,PostScript,lp");
  open();
  EXPECT_EQ(pendingError(), 0);
  EXPECT_TRUE(printerDevice().open);
}

TEST_F(Printer, WithoutAProfileEntryTheSpoolersDefaultDestinationIsThePrinter) {
  const std::string script = home.path() + "/fake-lpstat";
  home.write("fake-lpstat", "#!/bin/sh\necho 'system default destination: laser'\n");
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  spool::setSpoolerStatusForTests(script);
  std::filesystem::remove(home.path() + "/config/win.ini");
  open();
  EXPECT_EQ(pendingError(), 0);
  EXPECT_EQ(printerDevice().printer.device, "laser");
  begin();
  move(0.1F, 0.1F);
  draw(0.5F, 0.5F);
  end();
  release();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].printer, "laser");
}

// ---- Page and characteristics ------------------------------------------------------

TEST_F(Printer, AnA4PageAtSixHundredDotsPerInch) {
  open();
  const PageGeometry& g = printerDevice().page;
  EXPECT_EQ(g.width, 4960);
  EXPECT_EQ(g.height, 7015);
  EXPECT_EQ(g.widthMm, 210);
  EXPECT_EQ(g.heightMm, 297);
  EXPECT_EQ(g.orientation, 0);
  // Less a millimetre (23.6 pixels) at each side.
  EXPECT_EQ(g.drawableWidth, 4912);
  EXPECT_EQ(g.drawableHeight, 6967);
  EXPECT_EQ(g.scale, 4911);
  EXPECT_EQ(g.penUnit, 3);  // 0.127 mm
  // Integers and reals of control 65, at most 25 and 6 of them.
  OrderBlock& ob = orderBlock();
  ob.setInteger(26, -7);
  ob.setReal(kFirstRealPosition + 6, -7.0F);
  control(65, {30, 1, 10, 81});
  std::vector<int> integers;
  for (int i = 1; i <= 26; ++i) integers.push_back(ob.integer(i));
  EXPECT_EQ(integers, (std::vector<int>{0, 0, 10, 0, 0, 0, 0, 4, 1, 1, 1, 0, 33, 16, 1, 3,
                                        0, 15, 2, 2, 0, 0, 1, 4095, 1, -7}));
  EXPECT_FLOAT_EQ(ob.real(kFirstRealPosition), 1.0F);
  EXPECT_FLOAT_EQ(ob.real(kFirstRealPosition + 1), 6966.0F / 4911);
  EXPECT_FLOAT_EQ(ob.real(kFirstRealPosition + 2), 10000.0F);
  EXPECT_FLOAT_EQ(ob.real(kFirstRealPosition + 3), 0.208F);  // 208 mm across 4911 pixels
  EXPECT_FLOAT_EQ(ob.real(kFirstRealPosition + 4), 1.0F / 4911);
  EXPECT_FLOAT_EQ(ob.real(kFirstRealPosition + 5), 0.1F);
  EXPECT_FLOAT_EQ(ob.real(kFirstRealPosition + 6), -7.0F);
}

TEST_F(Printer, OptionNineTurnsThePictureOnlyAcrossThePage) {
  struct Case {
    double widthMm, heightMm;
    int option9;
    int orientation;
  };
  const Case cases[] = {
      {210, 297, 2, -1},  // portrait page, landscape picture
      {210, 297, 1, 0},
      {297, 210, 1, 1},   // landscape page, portrait picture
      {297, 210, 2, 0},
      {210, 297, 0, 0},
      {210, 210, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << c.widthMm << " x " << c.heightMm << " option " << c.option9);
    resetPrinterDriverForTests();
    printerDevice().paper = PrinterPaper{c.widthMm, c.heightMm, 600};
    open(c.option9);
    const PageGeometry& g = printerDevice().page;
    EXPECT_EQ(g.orientation, c.orientation);
    // Turned, the picture's x runs along the page's height.
    EXPECT_EQ(g.drawableWidth > g.drawableHeight,
              c.orientation == 0 ? c.widthMm > c.heightMm : c.heightMm > c.widthMm);
    // The pen width unit comes from the pixels across the page as it lies.
    EXPECT_EQ(g.penUnit, 3);
    release();
  }
  // Portrait paper, option 2: the picture's x has the page's height less 2 mm.
  resetPrinterDriverForTests();
  open(2);
  control(65, {2, 1, 4, 81});
  const PageGeometry& g = printerDevice().page;
  EXPECT_EQ(g.drawableWidth, 6967);
  EXPECT_EQ(g.drawableHeight, 4912);
  EXPECT_FLOAT_EQ(orderBlock().real(kFirstRealPosition), 6966.0F / 4911);
  EXPECT_FLOAT_EQ(orderBlock().real(kFirstRealPosition + 1), 1.0F);
  EXPECT_NEAR(orderBlock().real(kFirstRealPosition + 3), 0.295F * 4911 / 6966, 1e-6);
}

TEST_F(Printer, OptionTenSetsTheNumberOfColours) {
  struct Case {
    int option10;
    int maxIndex;
    bool palette;
    int words17to19[3];
  };
  const Case cases[] = {
      {15, 15, true, {0, 15, 2}},
      {1, 1, false, {1, 1, 0}},  // two colours: no palette
      {0, 255, true, {0, 255, 2}},
      {-1, 255, false, {0, 255, 2}},
      {1000, 256, true, {0, 256, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option10);
    resetPrinterDriverForTests();
    open(0, c.option10);
    const DriverColourTable& t = printerDevice().drawing.colours;
    EXPECT_EQ(t.maxIndex, c.maxIndex);
    EXPECT_EQ(t.palette, c.palette);
    // Always light: colour 0 white, colour 1 black.
    EXPECT_EQ(t.entries[0], winsys::rgb(255, 255, 255));
    EXPECT_EQ(t.entries[1], winsys::rgb(0, 0, 0));
    control(65, {19, 1, 0, 81});
    EXPECT_EQ(orderBlock().integer(17), c.words17to19[0]);
    EXPECT_EQ(orderBlock().integer(18), c.words17to19[1]);
    EXPECT_EQ(orderBlock().integer(19), c.words17to19[2]);
    release();
  }
  // Sixteen colours: 2 to 15 get the first fourteen default colours, no more.
  resetPrinterDriverForTests();
  open(0, 15);
  const DriverColourTable& t = printerDevice().drawing.colours;
  EXPECT_EQ(t.entries[2], winsys::rgb(255, 0, 0));
  EXPECT_EQ(t.entries[8], winsys::rgb(219, 147, 112));
  EXPECT_EQ(t.entries[15], winsys::rgb(165, 42, 42));
  EXPECT_EQ(t.entries[16], winsys::rgb(0, 0, 0));
  // Two colours: none.
  resetPrinterDriverForTests();
  open(0, 1);
  EXPECT_EQ(printerDevice().drawing.colours.entries[2], winsys::rgb(0, 0, 0));
}

// ---- Jobs and pages ------------------------------------------------------------------

TEST_F(Printer, EachClearedPageThatWasDrawnIsAJobOfItsOwn) {
  open();
  EXPECT_EQ(printerDevice().jobsStarted, 1);
  // The page after the open counts as not empty: the first clear starts a
  // new job even with nothing drawn, a second one starts none.
  clear();
  EXPECT_EQ(printerDevice().jobsStarted, 2);
  clear();
  order(ow(13, 0));  // the other clear
  EXPECT_EQ(printerDevice().jobsStarted, 2);
  EXPECT_TRUE(jobs.empty());  // a job without a page is not printed
  // A page with a line is printed at the next clear.
  begin();
  move(0.1F, 0.1F);
  draw(0.9F, 0.1F);
  end();
  clear();
  EXPECT_EQ(printerDevice().jobsStarted, 3);
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].printer, "Office");
  EXPECT_EQ(jobs[0].title, "VOPX Printer");
  EXPECT_EQ(jobPages(jobs[0]), 1);
  EXPECT_NE(jobs[0].postscript.find("%%Title: VOPX Printer"), std::string::npos);
  // A colour order is no drawing: the page stays empty.
  order(ow(11, 0, 1), {word(2)});
  clear();
  EXPECT_EQ(printerDevice().jobsStarted, 3);
  // The shutdown clear only marks the page empty; the release prints what was drawn.
  begin();
  move(0.1F, 0.2F);
  draw(0.9F, 0.2F);
  end();
  clear(255);
  clear();
  EXPECT_EQ(printerDevice().jobsStarted, 3);
  EXPECT_EQ(jobs.size(), 1u);
  release();
  ASSERT_EQ(jobs.size(), 2u);
  EXPECT_EQ(jobPages(jobs[1]), 1);
  EXPECT_FALSE(printerDevice().job);
}

TEST_F(Printer, APageOfPixelRowsAloneIsPrinted) {
  open();
  clear();  // the page after the open is done with
  begin();
  for (int y = 0; y < 10; ++y) pixelRow(100, 100 + y, std::vector<int>(120, 2));
  end();
  EXPECT_TRUE(printerDevice().drawn);
  clear();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobPages(jobs[0]), 1);
}

TEST_F(Printer, APendingPolylineIsDrawnOnItsOwnPage) {
  open();
  begin();
  move(0.1F, 0.1F);
  draw(0.9F, 0.1F);
  clear();  // no segment end came first
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobPages(jobs[0]), 1);
  // Nothing of it is left for the next page.
  end();
  EXPECT_FALSE(printerDevice().drawn);
}

TEST_F(Printer, AJobToAFilePortIsWrittenThere) {
  spool::captureJobsForTests(nullptr);
  printerEntry("Office,PostScript,FILE:" + home.path() + "/page.ps");
  open();
  begin();
  move(0.1F, 0.1F);
  draw(0.9F, 0.9F);
  end();
  release();
  const std::optional<std::string> ps = home.read("page.ps");
  ASSERT_TRUE(ps.has_value());
  EXPECT_NE(ps->find("%%Title: VOPX Printer"), std::string::npos);
}

// ---- Jobs that do not get there ----------------------------------------------------

TEST_F(Printer, AJobThatIsNotDeliveredIsOneLineOnStandardErrorAndNothingElse) {
  spool::captureJobsForTests(nullptr);
  const testing::StandInSpooler lp(home.path() + "/fake-lp", testing::refusingLp());
  const std::string missing = home.path() + "/no/such/folder/page.ps";
  struct Case {
    std::string entry;   // the default printer
    std::string reason;  // why each job is not delivered; empty: delivered
  };
  const Case cases[] = {
      {"nowhere,PostScript,lp", std::string(testing::kRefusedByLp)},
      {"Office,PostScript,FILE:" + missing,
       "cannot write " + missing + ": No such file or directory"},
      {"Office,PostScript,FILE:" + home.path() + "/page.ps", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    printerEntry(c.entry);
    ::testing::internal::CaptureStderr();
    // Through the core: a first page with nothing on it (no job goes out),
    // then two pages with a line each, one ended by a clear, one by the release.
    NITDEV(6);
    CLRDEV(6, 0);
    for (int page = 1; page <= 2; ++page) {
      BGNPIC(page);
      LINE(0.1F, 0.1F, 0);
      LINE(0.9F, 0.9F, 1);
      ENDPIC();
      if (page == 1) CLRDEV(6, 0);
    }
    RLSDEV(6);
    const std::string said = ::testing::internal::GetCapturedStderr();
    const std::string line = "Print job \"VOPX Printer\" was not delivered: " + c.reason + "\n";
    EXPECT_EQ(said, c.reason.empty() ? std::string() : line + line);
    // No error report, and the run goes on.
    EXPECT_TRUE(logLines().empty());
    EXPECT_EQ(printerDevice().jobsStarted, 3);
  }
  EXPECT_FALSE(std::filesystem::exists(missing));
  EXPECT_TRUE(std::filesystem::exists(home.path() + "/page.ps"));
}

// ---- The printer's rules ------------------------------------------------------------

TEST_F(Printer, UnderTheColourLockOnlyModeOneStartsAFillAndSegmentsUseTheLockColour) {
  open();
  DrawingState& s = printerDevice().drawing;
  begin();
  order(ow(13, 3, 2));  // lock mode 2
  order(ow(8, 11, 5));
  EXPECT_EQ(s.fillStyle, 0);
  order(ow(13, 3, 1));  // lock mode 1
  order(ow(8, 11, 5));
  EXPECT_EQ(s.fillStyle, 1);
  order(ow(8, 11, 0));
  // The override colour is not the printer's: the lock colour stays 0.
  order(ow(13, 4, 1), {word(7)});
  EXPECT_EQ(s.override, -1);
  end();
  begin(2);
  EXPECT_EQ(s.colour, 0);
  EXPECT_EQ(s.lineType, 1);
  EXPECT_EQ(s.width, 0);
  end();
  order(ow(13, 3, 0));
  begin(3);
  EXPECT_EQ(s.colour, 1);
}

TEST_F(Printer, ATextOnABaseVectorShorterThanAPixelTakesItsAngleFromY) {
  open();
  begin();
  // Points in pixels: the base vector is (0.2, 0.6) pixels, the height 40 pixels.
  const float s = static_cast<float>(printerDevice().page.scale);
  const auto at = [s](float pixels) { return pixels / s; };
  move(at(1000), at(1000));
  order(ow(5, 9), {word(at(1000)), word(at(1040)), word(0.0F)});
  order(ow(5, 5), {word(at(1000.2F)), word(at(1000.6F)), word(0.0F)});
  order(ow(7, 1, 2), {word(('H' << 8) | 'i')});
  end();
  // The window-screen driver would take -1 degrees (escapement -10).
  EXPECT_EQ(printerDevice().drawing.fontCache.escapement, 5);
  EXPECT_TRUE(printerDevice().drawn);
}

TEST_F(Printer, TextExtentUsesThePageScale) {
  open();
  const auto extent = [](const std::string& text) {
    OrderBlock& ob = orderBlock();
    for (std::size_t i = 0; i < text.size(); ++i)
      ob.at(static_cast<int>(i) + 1) = static_cast<unsigned char>(text[i]);
    ControlBlock& cb = controlBlock();
    cb = ControlBlock{};
    cb.word(1) = -static_cast<int>(text.size());
    cb.setReal(2, 0.1F);
    cb.setReal(3, 0.0F);
    cb.setReal(4, 0.0F);
    cb.setReal(5, 0.02F);
    cb.controlWord = 5 * 256 + 74;
    PRTDRV(4, orderBlock(), cb);
    return cb.real(2);
  };
  // Courier New with a cell 0.02 units high: a character advances about half of that.
  const float three = extent("MMM");
  EXPECT_GT(three, 3 * 0.4F * 0.02F);
  EXPECT_LT(three, 3 * 0.6F * 0.02F);
  EXPECT_NEAR(extent("MMMMMM"), 2 * three, 0.001F);
}

// ---- A state of its own -----------------------------------------------------------

TEST_F(Printer, WindowAndViewportOrdersToThePrinterLeaveTheScreenAlone) {
  auto memory = std::make_unique<winsys::MemoryDisplay>();
  winsys::useDisplayForTests(std::move(memory));
  resetScreenDriverForTests();
  // Both devices through the core: the printer current after the screen.
  const std::array<int, 10> options = {0, 0, 10, 210, 500, 600, 1, 0, 1, 15};
  NITOPT(options, 10);
  NITDEV(72);
  NITDEV(6);
  ASSERT_TRUE(printerDevice().open);
  WINDW(0, 2, 0, 4);
  VPORT(0.5F, 1, 0, 0.5F);
  BGNPIC(1);
  LINE(0, 0, 0);
  LINE(2, 4, 1);
  ENDPIC();
  EXPECT_EQ(printerDevice().drawing.window, (std::array<float, 4>{2, 1, 4, 2}));
  EXPECT_EQ(printerDevice().drawing.viewport, (std::array<float, 4>{0.5F, 0.75F, 0.5F, 0.25F}));
  EXPECT_EQ(screenDevice().drawing.window, (std::array<float, 4>{1, 0.5F, 1, 0.5F}));
  EXPECT_EQ(screenDevice().drawing.viewport, (std::array<float, 4>{1, 0.5F, 1, 0.5F}));
  // The screen draws where its own transformation puts the points: the
  // unit square on its window's 99 pixels.
  SELDEV(72);
  WINDW(0, 1, 0, 1);
  VPORT(0, 1, 0, 1);
  BGNPIC(2);
  LINE(0, 0, 0);
  LINE(1, 1, 1);
  ENDPIC();
  EXPECT_DOUBLE_EQ(screenDevice().drawing.scaleX, 99);
  EXPECT_DOUBLE_EQ(screenDevice().drawing.offsetY, 0.5);
  EXPECT_EQ(printerDevice().drawing.window, (std::array<float, 4>{2, 1, 4, 2}));
  RLSDEV(6);
  RLSDEV(72);
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_TRUE(logLines().empty());
  resetScreenDriverForTests();
  winsys::resetWindowSystemForTests();
}

}  // namespace
}  // namespace trevan
