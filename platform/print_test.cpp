// Tests of the print layer: a page of vector paths, text and an image,
// read back through ghostscript (as text and rendered to a PNG), and the
// way a document reaches a file, the spooler or the spooler seam.
#include "platform/print.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/profile.h"
#include "platform/spool.h"
#include "platform/testing/postscript.h"
#include "platform/testing/test_files.h"

namespace trevan::print {
namespace {

using winsys::Color;
using winsys::rgb;

constexpr int kDpi = 72;  // one pixel per point

// The colour of a pixel of an RGB24 or ARGB32 image.
Color pixelOf(cairo_surface_t* png, int x, int y) {
  const unsigned char* data = cairo_image_surface_get_data(png);
  const int stride = cairo_image_surface_get_stride(png);
  return reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride)[x] &
         0xFFFFFF;
}

// How many pixels of a rectangle are darker than light grey.
int inked(cairo_surface_t* png, int left, int top, int right, int bottom) {
  int n = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) {
      const Color c = pixelOf(png, x, y);
      if (((c >> 16) & 255) + ((c >> 8) & 255) + (c & 255) < 3 * 160) ++n;
    }
  return n;
}

// Draws the test page: a frame, a diagonal, a filled square, an image and text.
void drawTestPage(Document& doc) {
  cairo_t* cr = doc.context();
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_line_width(cr, 1);
  cairo_rectangle(cr, 30.5, 30.5, 200, 100);  // frame: x 30-231, y 30-131
  cairo_stroke(cr);
  cairo_move_to(cr, 30, 300);
  cairo_line_to(cr, 230, 500);  // diagonal
  cairo_stroke(cr);
  cairo_set_source_rgb(cr, 0, 0, 1);
  cairo_rectangle(cr, 300, 300, 100, 100);  // filled square
  cairo_fill(cr);
  // A pixel image of 4 x 2: red and green halves, drawn 10 times its size.
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 4, 2);
  auto* data = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(image));
  const int stride = cairo_image_surface_get_stride(image) / 4;
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) data[y * stride + x] = x < 2 ? 0xFF0000 : 0x00FF00;
  cairo_surface_mark_dirty(image);
  cairo_save(cr);
  cairo_translate(cr, 300, 600);
  cairo_scale(cr, 10, 10);
  cairo_set_source_surface(cr, image, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_surface_destroy(image);
  doc.drawText(winsys::FontSpec{"Times New Roman", 24}, 50, 700, "Printed \xc6gir", rgb(0, 0, 0));
}

TEST(Print, APageShowsItsPathsTextAndImageWhenRendered) {
  if (testing::ghostscriptMissing()) return;
  Document doc("Test page");
  ASSERT_TRUE(doc.ok());
  EXPECT_NEAR(doc.width(), 595.3, 0.1);
  drawTestPage(doc);
  const double textWidth = doc.textWidth(winsys::FontSpec{"Times New Roman", 24}, "Printed \xc6gir");
  EXPECT_GT(textWidth, 100);
  EXPECT_LT(textWidth, 200);
  doc.endPage();
  EXPECT_EQ(doc.pages(), 1);
  const std::string ps = doc.finish();
  EXPECT_FALSE(doc.ok());
  EXPECT_NE(ps.find("%%Title: Test page"), std::string::npos);

  const std::string dir = std::string(TREVAN_BINARY_DIR) + "/proofs";
  std::filesystem::create_directories(dir);
  testing::spit(dir + "/printed_page.ps", ps);
  const std::optional<std::string> text = testing::postscriptText(dir + "/printed_page.ps");
  ASSERT_TRUE(text.has_value());
  EXPECT_NE(text->find("Printed \xc3\x86gir"), std::string::npos) << *text;
  ASSERT_TRUE(testing::renderPostScript(dir + "/printed_page.ps", dir + "/printed_page.png", kDpi));
  cairo_surface_t* png = cairo_image_surface_create_from_png((dir + "/printed_page.png").c_str());
  ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
  cairo_surface_flush(png);
  EXPECT_EQ(cairo_image_surface_get_width(png), 595);
  EXPECT_EQ(cairo_image_surface_get_height(png), 842);
  // The frame's edges are inked, its inside is paper.
  EXPECT_GT(inked(png, 60, 29, 200, 32), 100);
  EXPECT_GT(inked(png, 29, 50, 32, 110), 40);
  EXPECT_EQ(inked(png, 40, 40, 220, 120), 0);
  // The diagonal runs from (30, 300) to (230, 500).
  EXPECT_GT(inked(png, 128, 398, 133, 403), 0);
  EXPECT_EQ(inked(png, 128, 360, 133, 365), 0);
  // The square is blue, the image red and green.
  EXPECT_EQ(pixelOf(png, 350, 350), rgb(0, 0, 255));
  EXPECT_EQ(pixelOf(png, 310, 610), rgb(255, 0, 0));
  EXPECT_EQ(pixelOf(png, 330, 610), rgb(0, 255, 0));
  EXPECT_EQ(pixelOf(png, 345, 625), rgb(255, 255, 255));  // below the image
  // The text lies in its box: from x 50 along the baseline at 700.
  EXPECT_GT(inked(png, 50, 680, 50 + static_cast<int>(textWidth), 702), 200);
  EXPECT_EQ(inked(png, 52 + static_cast<int>(textWidth), 670, 300, 710), 0);
  EXPECT_EQ(inked(png, 40, 706, 300, 720), 0);
  cairo_surface_destroy(png);
}

TEST(Print, DocumentsGoToAFileOrTheSpoolerWithTheirTitle) {
  const testing::TempDir dir("print-send");
  Document doc("Job");
  doc.drawText(winsys::FontSpec{"Courier New", 10, true}, 36, 46, "x", rgb(0, 0, 0));
  doc.endPage();
  const std::string ps = doc.finish();
  ASSERT_TRUE(send(ps, "Job", Destination{"", dir.file("out.ps")}).ok);
  EXPECT_EQ(testing::slurp(dir.file("out.ps")), ps);

  std::vector<spool::SpoolJob> jobs;
  spool::captureJobsForTests([&jobs](const spool::SpoolJob& j) {
    jobs.push_back(j);
    return spool::Delivery{true, {}};
  });
  EXPECT_TRUE(send(ps, "VOPX Printer", Destination{"office", ""}).ok);
  EXPECT_TRUE(send(ps, "Hardcopy", Destination{}).ok);
  spool::captureJobsForTests(nullptr);
  ASSERT_EQ(jobs.size(), 2u);
  EXPECT_EQ(jobs[0].printer, "office");
  EXPECT_EQ(jobs[0].title, "VOPX Printer");
  EXPECT_EQ(jobs[0].postscript, ps);
  EXPECT_EQ(jobs[1].printer, "");
}

TEST(Print, WithoutADestinationTheSpoolerChoosesItsDefault) {
  // A stand-in lp that records its arguments: no -d for the default destination.
  const testing::TempDir dir("print-lp");
  const std::string script = dir.file("fake-lp");
  testing::spit(script, "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + dir.file("args") + "\"\n");
  chmod(script.c_str(), 0700);
  spool::setSpoolerForTests(script);
  EXPECT_TRUE(spool::printPostScript("", "Hardcopy", "%!PS\n").ok);
  const std::string args = testing::slurp(dir.file("args"));
  EXPECT_EQ(args.rfind("-t\nHardcopy\n--\n", 0), 0u) << args;
  EXPECT_TRUE(spool::printPostScript("laser", "Print", "%!PS\n").ok);
  EXPECT_EQ(testing::slurp(dir.file("args")).rfind("-d\nlaser\n-t\nPrint\n--\n", 0), 0u);
  spool::setSpoolerForTests("");
}

TEST(Print, AFileThatCannotBeWrittenGivesTheSystemsError) {
  const testing::TempDir dir("print-file");
  struct Case {
    std::string path;    // the port's file
    std::string reason;  // what send answers
  };
  const Case cases[] = {
      {dir.file("no/such/dir/out.ps"),
       "cannot write " + dir.file("no/such/dir/out.ps") + ": No such file or directory"},
      {dir.path(), "cannot write " + dir.path() + ": Is a directory"},
      // The open succeeds; the disk is full when the document is written.
      {"/dev/full", "cannot write /dev/full: No space left on device"},
  };
  ASSERT_TRUE(std::filesystem::is_character_file("/dev/full"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const spool::Delivery d = send(std::string(100000, 'x'), "Job", Destination{"", c.path});
    EXPECT_FALSE(d.ok);
    EXPECT_EQ(d.reason, c.reason);
  }
  // A device that failed is not removed as a half-written file would be.
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
}

TEST(Print, ASpoolerThatRefusesAJobGivesItsOwnWordsOrHowItEnded) {
  const testing::TempDir dir("print-refuse");
  struct Case {
    const char* script;  // the stand-in lp's body
    bool ok;             // whether the job was taken
    std::string reason;  // the reason when not
  };
  const std::vector<Case> cases = {
      {"echo 'lp: Error - The printer or class does not exist.' >&2\nexit 1\n", false,
       "lp: Error - The printer or class does not exist."},
      // Several lines become one; blank ones and surrounding blanks go.
      {"printf 'lp: Error - \\n\\n   no such destination  \\r\\n' >&2\nexit 2\n", false,
       "lp: Error - no such destination"},
      {"exit 3\n", false, "%s ended with exit code 3"},
      {"kill -TERM $$\n", false, "%s ended by signal 15"},
      // What a spooler that takes the job writes on its error stream does not count.
      {"echo 'lp: warning: slow queue' >&2\necho 'request id is x-1'\n", true, ""},
  };
  const std::string script = dir.file("fake-lp");
  spool::setSpoolerForTests(script);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    testing::spit(script, std::string("#!/bin/sh\n") + c.script);
    chmod(script.c_str(), 0700);
    const spool::Delivery d = spool::printPostScript("laser", "Print", "%!PS\n");
    EXPECT_EQ(d.ok, c.ok);
    std::string reason = c.reason;
    if (const std::size_t at = reason.find("%s"); at != std::string::npos)
      reason.replace(at, 2, script);
    EXPECT_EQ(d.reason, reason);
  }
  spool::setSpoolerForTests("/no/such/lp");
  const spool::Delivery missing = spool::printPostScript("laser", "Print", "%!PS\n");
  EXPECT_FALSE(missing.ok);
  EXPECT_EQ(missing.reason, "cannot run /no/such/lp: No such file or directory");
  spool::setSpoolerForTests("");
}

TEST(Print, AnUndeliveredJobIsOneLineOnStandardError) {
  ::testing::internal::CaptureStderr();
  reportUndelivered("Print", spool::Delivery{true, {}});
  reportUndelivered("VOPX Printer", spool::Delivery{false, "lp: no such destination"});
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "Print job \"VOPX Printer\" was not delivered: lp: no such destination\n");
}

TEST(Print, PrinterEntriesSplitAtTheirFirstTwoCommas) {
  struct Case {
    const char* entry;
    bool ok;
    const char* device;
    const char* driver;
    const char* port;
  };
  const Case cases[] = {
      {"a,b, c", true, "a", "b", "c"},
      {"Office Laser , PostScript ,FILE:/tmp/my file.ps", true, "Office Laser", "PostScript",
       "FILE:/tmp/my file.ps"},
      {"a,b,c,d", true, "a", "b", "c,d"},
      {"a,b", false, "", "", ""},
      {",,,", false, "", "", ""},
      {"a,,c", false, "", "", ""},
      {",b,c", false, "", "", ""},
      {"a,b, ", false, "", "", ""},
      {"", false, "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    const std::optional<PrinterEntry> p = splitPrinterEntry(c.entry);
    ASSERT_EQ(p.has_value(), c.ok);
    if (!p) continue;
    EXPECT_EQ(p->device, c.device);
    EXPECT_EQ(p->driver, c.driver);
    EXPECT_EQ(p->port, c.port);
  }
  EXPECT_EQ(destinationOf(PrinterEntry{"a", "b", "FILE:/tmp/x.ps"}).file, "/tmp/x.ps");
  EXPECT_EQ(destinationOf(PrinterEntry{"a", "b", "FILE:"}).file, "");
  EXPECT_EQ(destinationOf(PrinterEntry{"a", "b", "usb0"}).printer, "a");
}

TEST(Print, TheProfileEntryComesBeforeTheSpoolersDefaultDestination) {
  const testing::TempDir dir("print-entry");
  const testing::EnvSetting xdg("XDG_CONFIG_HOME", dir.file("config"));
  std::filesystem::create_directories(dir.file("config"));
  std::filesystem::create_directories(dir.file("etc"));
  profile::setSystemProfileDirectoryForTests(dir.file("etc"));
  // A stand-in lpstat; it names a default destination once the test writes one.
  const std::string script = dir.file("fake-lpstat");
  const std::string named = dir.file("default");
  testing::spit(script, "#!/bin/sh\n[ -f '" + named +
                            "' ] || { echo 'no system default destination'; exit 0; }\n"
                            "printf 'system default destination: %s\\n' \"$(cat '" + named + "')\"\n");
  chmod(script.c_str(), 0700);
  spool::setSpoolerStatusForTests(script);
  EXPECT_EQ(spool::defaultDestination(), "");
  EXPECT_EQ(defaultPrinterEntry(), ",,,");
  EXPECT_FALSE(defaultPrinter().has_value());
  testing::spit(dir.file("default"), "office");
  EXPECT_EQ(spool::defaultDestination(), "office");
  EXPECT_EQ(defaultPrinterEntry(), "office,PostScript,lp");
  testing::spit(dir.file("etc/win.ini"), "[windows]\ndevice=Laser,PostScript,FILE:/tmp/out.ps\n");
  EXPECT_EQ(defaultPrinterEntry(), "Laser,PostScript,FILE:/tmp/out.ps");
  testing::spit(dir.file("config/win.ini"), "[Windows]\nDevice = a,b, c\n");
  EXPECT_EQ(defaultPrinter()->port, "c");
  // A spooler status program that cannot run names no destination.
  std::filesystem::remove(dir.file("config/win.ini"));
  std::filesystem::remove(dir.file("etc/win.ini"));
  spool::setSpoolerStatusForTests("/no/such/lpstat");
  EXPECT_EQ(defaultPrinterEntry(), ",,,");
  spool::setSpoolerStatusForTests("");
  profile::resetProfileForTests();
}

}  // namespace
}  // namespace trevan::print
