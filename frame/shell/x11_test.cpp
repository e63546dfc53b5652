// Tests of the window shell on a real X server (a private Xvfb): the message
// window shows the issued lines, comes back where it was after the user
// closed it, and an error box waits on the screen.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "frame/callout/invokr.h"
#include "frame/config/options.h"
#include "frame/shell/shell.h"
#include "frame/testing/versions.h"
#include "platform/testing/test_files.h"
#include "platform/testing/x11_probe.h"
#include "platform/testing/xvfb.h"
#include "platform/winsys.h"

namespace trevan {
namespace {

using winsys::Rect;

using testing::trevanTestVersion;

constexpr winsys::Color kGrey = winsys::rgb(192, 192, 192);
const std::string kMessageTitle = "TREVAN  5.4-09    Message";

class ShellX11Test : public ::testing::Test {
 protected:
  void SetUp() override {
    resetAll();
    server_ = std::make_unique<testing::Xvfb>();
    if (testing::xvfbMissing(server_.get())) return;
    if (!testing::onPath("xwd")) return testing::skipForMissing("xwd is not installed");
  }
  void TearDown() override {
    resetAll();
    server_.reset();
  }
  static void resetAll() {
    resetShellForTests();
    resetOptionsForTests();
    resetCallOutForTests();
    winsys::resetWindowSystemForTests();
  }
  // Starts the shell as "trevan -LINE" does.
  static void startLineInterface() {
    REGVRS(trevanTestVersion);
    ShellStart(0, "TREVAN", "/INTERFACE=PICK /NAME=TREVAN  -LINE", 0);
  }
  // Non-grey pixels of the screenshot inside `area` (window coordinates).
  static int marked(const testing::Screenshot& s, Rect area) {
    int n = 0;
    for (int y = std::max(area.top, 0); y < std::min(area.bottom, s.height); ++y)
      for (int x = std::max(area.left, 0); x < std::min(area.right, s.width); ++x)
        if (s.at(x, y) != kGrey) ++n;
    return n;
  }

  std::unique_ptr<testing::Xvfb> server_;
  testing::TempDir shots_{"trevan-shell"};              // where the screenshots go
  const std::string shot_ = shots_.file("shot.xwd");  // the screenshot file
};

TEST_F(ShellX11Test, MessageWindowShowsIssuedLinesAndComesBackWhereItWas) {
  startLineInterface();
  winsys::Display* d = winsys::currentDisplay();
  ASSERT_NE(d, nullptr);
  ASSERT_TRUE(d->isScreen());
  TextWindow* mw = ShellMessageWindow();
  ASSERT_NE(mw, nullptr);
  EXPECT_EQ(d->title(mw->window), kMessageTitle);
  for (int i = 1; i <= 3; ++i)
    EXPECT_EQ(MsgWinLine("  ** LINE " + std::to_string(i) + " OF THE MESSAGE WINDOW"), 1);
  const Rect where = d->windowRect(mw->window);
  EXPECT_EQ(where.bottom, 768);  // stacked at the bottom of the desktop
  EXPECT_EQ(where.left, 0);

  auto shot = testing::takeScreenshot(server_->display(), kMessageTitle, shot_);
  ASSERT_TRUE(shot.has_value()) << "no window named " << kMessageTitle;
  EXPECT_EQ(shot->name, kMessageTitle);
  EXPECT_EQ(shot->width, where.width());
  EXPECT_EQ(shot->height, where.height());
  const Rect text = mw->edit->textArea();
  EXPECT_GT(marked(*shot, text), 200);  // the three lines are drawn
  // The lower rows, past the three lines and the empty one, stay blank.
  const winsys::FontMetrics m = d->metrics(ShellEditFont());
  const Rect below{text.left, text.top + 3 * (m.height + m.externalLeading), text.right,
                   text.bottom};
  EXPECT_EQ(marked(*shot, below), 0);

  // The user moves the window and closes it; the next line brings it back there.
  const Rect moved{100, 80, 100 + where.width(), 80 + where.height()};
  d->moveWindow(mw->window, moved);
  d->requestClose(mw->window);
  d->windowRect(mw->window);  // a round trip: the close request is now queued
  EXPECT_EQ(MsgWinLine("  ** BACK AGAIN"), 1);
  ASSERT_NE(mw->window, 0);
  EXPECT_EQ(d->windowRect(mw->window), moved);
  EXPECT_EQ(mw->edit->text(), "  ** BACK AGAIN\r\n");
  shot = testing::takeScreenshot(server_->display(), kMessageTitle, shot_);
  ASSERT_TRUE(shot.has_value());
  EXPECT_GT(marked(*shot, mw->edit->textArea()), 50);
}

TEST_F(ShellX11Test, ErrorBoxWaitsOnTheScreen) {
  // The box blocks its process, so it is shown by a child the test stops.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    startLineInterface();
    MSGBOX(102, "Error opening TREVAN.MLG");
    _exit(0);  // only when someone closed the box
  }
  std::optional<testing::Screenshot> shot;
  for (int i = 0; i < 100 && !shot; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    shot = testing::takeScreenshot(server_->display(), "Error", shot_);
  }
  int status = 0;
  const bool stillWaiting = waitpid(child, &status, WNOHANG) == 0;
  kill(child, SIGKILL);
  waitpid(child, &status, 0);
  ASSERT_TRUE(shot.has_value()) << "no window named Error";
  EXPECT_TRUE(stillWaiting);
  // The stop icon is red; the text is dark on the face colour.
  int red = 0, dark = 0;
  for (std::uint32_t v : shot->rgb) {
    if (v == winsys::rgb(255, 0, 0)) ++red;
    if (((v >> 16) & 255) < 64 && ((v >> 8) & 255) < 64 && (v & 255) < 64) ++dark;
  }
  EXPECT_GT(red, 100);
  EXPECT_GT(dark, 50);
}

}  // namespace
}  // namespace trevan
