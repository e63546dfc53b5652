// Whole-program tests of the PICK interface on a private X server, as a
// user meets it: `trevan` started with no arguments shows its menu window;
// the command request shows the strip along the bottom, the black picture
// area, the button column and the word list with the commands; it looks
// the same after the window is resized; keys typed and a click on the Exit
// row act as in the headless runs; closing the window ends the run. In a
// square window, where the menu has no room left, picks and typing go on
// without graphics error reports.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/testing/window_png.h"
#include "platform/testing/x11_probe.h"
#include "platform/testing/xvfb.h"
#include "tests/program_on_x.h"
#include "tests/program_runner.h"
#include "tests/running_program.h"

namespace {

namespace fs = std::filesystem;
using trevan::testing::RunningProgram;
using trevan::testing::Screenshot;
using trevan::testing::slurp;
using trevan::testing::slurpLines;

// The menu window's title.
constexpr const char* kTitle = "TREVAN 5.4-09";
// Rows of the word list.
constexpr int kRows = 35;

// Whether a colour is dark (text, the picture area).
bool dark(std::uint32_t c) {
  return ((c >> 16) & 255) < 64 && ((c >> 8) & 255) < 64 && (c & 255) < 64;
}
// Whether a colour is a light grey (the panels).
bool grey(std::uint32_t c) {
  const int r = (c >> 16) & 255, g = (c >> 8) & 255, b = c & 255;
  return r > 150 && r == g && g == b;
}

// The layout of the menu as a screenshot shows it.
struct Layout {
  int stripTop = 0;    // first row of the strip along the bottom
  int areaRight = 0;   // first column right of the black picture area
  int listLeft = 0;    // first column of the word list
  int textRows = 0;    // rows of the word list's top with dark text
};

// Finds the layout in `shot`.
Layout layoutOf(const Screenshot& shot) {
  Layout l;
  const int w = shot.width, h = shot.height;
  // The strip: the rows at the bottom up to the black picture area, the
  // first 20 black rows from below (the strip's own lines are thinner).
  int y = h - 1;
  int black = 0;
  for (; y >= 0 && black < 20; --y) black = dark(shot.at(w / 10, y)) ? black + 1 : 0;
  l.stripTop = black == 20 ? y + 21 : h;
  // The picture area: black from the left edge.
  int x = 0;
  while (x < w && dark(shot.at(x, l.stripTop / 2))) ++x;
  l.areaRight = x;
  // The word list: the rightmost panel; its rows with dark text at its top.
  l.listLeft = l.areaRight + (w - l.areaRight) * 53 / 100;
  const double row = static_cast<double>(l.stripTop) / kRows;
  for (int r = 1; r <= 6 && l.stripTop > 0; ++r) {
    bool text = false;
    for (int ry = static_cast<int>((r - 1) * row); ry < static_cast<int>(r * row) && !text; ++ry)
      for (int rx = l.listLeft + 4; rx < w - 4 && !text; ++rx) text = dark(shot.at(rx, ry));
    if (text) l.textRows = r;
  }
  return l;
}

// Checks what each part of the command request looks like.
void expectCommandRequest(const Screenshot& shot) {
  const Layout l = layoutOf(shot);
  const int w = shot.width, h = shot.height;
  // A grey strip along the bottom, a few per cent of the height.
  EXPECT_GT(h - l.stripTop, h / 40);
  EXPECT_LT(h - l.stripTop, h / 5);
  EXPECT_TRUE(grey(shot.at(w - 5, h - 3)));
  // The black picture area at the left above it, square.
  EXPECT_NEAR(l.areaRight, l.stripTop, 3) << "the picture area is not square";
  EXPECT_TRUE(dark(shot.at(l.areaRight / 2, l.stripTop / 2)));
  // Right of it no black: the button column and the word list, grey.
  for (int px = l.areaRight + 4; px < w - 2; px += 7)
    EXPECT_FALSE(dark(shot.at(px, l.stripTop - 10))) << px;
  EXPECT_TRUE(grey(shot.at(l.listLeft + 20, l.stripTop / 2)));
  // Four labelled rows at the top of the word list.
  EXPECT_EQ(l.textRows, 4);
}

class PickMenuX11 : public trevan::testing::ProgramOnXTest {
 protected:
  // Waits for the menu window of `run`; 0 when it did not come.
  std::uint64_t menuWindow(RunningProgram& run) {
    std::uint64_t window = 0;
    for (int i = 0; i < 400 && window == 0 && !run.ended(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      window = probe_->mappedWindowNamed(kTitle);
    }
    return window;
  }
  // Screenshots of `window` until `ready` holds for one (at most ten
  // seconds); the last one taken.
  std::optional<Screenshot> shotWhen(std::uint64_t window,
                                     const std::function<bool(const Screenshot&)>& ready) {
    std::optional<Screenshot> shot;
    for (int i = 0; i < 200; ++i) {
      probe_->sync();
      shot = probe_->capture(window);
      if (shot && ready(*shot)) return shot;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return shot;
  }
  // Keeps a screenshot as a PNG with the build's other proofs, to be
  // looked at.
  void keep(const Screenshot& shot, const std::string& name) {
    const std::string proofs = std::string(TREVAN_BINARY_DIR) + "/proofs";
    std::filesystem::create_directories(proofs);
    trevan::testing::writeRgbPng(shot.width, shot.height, shot.rgb, proofs + "/pick_x11_" + name);
  }
  // Types the letters of `text` and Enter.
  void typeLine(const std::string& text) {
    for (char c : text) probe_->type(std::string(1, c));
    probe_->type("Return");
  }
};

// The command request drawn: four labelled rows in the word list.
bool commandRequestDrawn(const Screenshot& s) { return layoutOf(s).textRows >= 4; }

TEST_F(PickMenuX11, ANewUserCopiesResizesAndCloses) {
  if (!serverRuns()) return;
  RunningProgram run(dir_, {});
  ASSERT_TRUE(run.started());
  const std::uint64_t window = menuWindow(run);
  ASSERT_NE(window, 0u) << "no window " << kTitle << "; " << slurp(dir_ / "stderr.txt");

  std::optional<Screenshot> shot = shotWhen(window, commandRequestDrawn);
  ASSERT_TRUE(shot);
  keep(*shot, "command_request.png");
  expectCommandRequest(*shot);
  EXPECT_EQ(shot->width, 882);
  EXPECT_EQ(shot->height, 613);

  // Copy picked in the word list, its first prefix typed, then Ctrl+C:
  // back at the commands.
  const Layout l = layoutOf(*shot);
  const double row = static_cast<double>(l.stripTop) / kRows;
  probe_->click(window, (l.listLeft + shot->width) / 2, static_cast<int>(0.5 * row));
  probe_->focus(window);
  typeLine("c");
  probe_->type("c", {"Control_L"});

  // The user makes the window smaller: the menu follows.
  probe_->resizeWindow(window, 700, 500);
  shot = shotWhen(window, [](const Screenshot& s) {
    return s.width == 700 && s.height == 500 && commandRequestDrawn(s);
  });
  ASSERT_TRUE(shot);
  keep(*shot, "resized.png");
  EXPECT_EQ(shot->width, 700);
  expectCommandRequest(*shot);

  probe_->closeWindow(window);
  EXPECT_EQ(run.wait(30), 0);
  const std::vector<std::string> log = slurpLines(dir_ / "TREVAN.MLG");
  ASSERT_GE(log.size(), 2u);
  EXPECT_NE(log[log.size() - 2].find("* TERMINATED BY END-OF-FILE OR CONTROL-Z"),
            std::string::npos);
  EXPECT_NE(log.back().find("* FORCED EXIT FROM PROGRAM"), std::string::npos);
  EXPECT_NE(slurp(dir_ / "TREVAN.MLG").find("COPY C .."), std::string::npos)
      << slurp(dir_ / "TREVAN.MLG");
  EXPECT_EQ(slurp(dir_ / "stderr.txt"), "");
}

TEST_F(PickMenuX11, ClickOnExitActsAsHeadless) {
  if (!serverRuns()) return;
  fs::create_directories(dir_ / "x");
  fs::create_directories(dir_ / "headless");
  RunningProgram run(dir_ / "x", {});
  ASSERT_TRUE(run.started());
  const std::uint64_t window = menuWindow(run);
  ASSERT_NE(window, 0u);
  std::optional<Screenshot> shot = shotWhen(window, commandRequestDrawn);
  ASSERT_TRUE(shot);
  const Layout l = layoutOf(*shot);
  probe_->focus(window);
  typeLine("copy");
  typeLine("c");
  probe_->type("c", {"Control_L"});
  // The Exit row: the fourth of the word list (Copy, Help, Merge, Exit).
  const double row = static_cast<double>(l.stripTop) / kRows;
  probe_->click(window, (l.listLeft + shot->width) / 2, static_cast<int>(3.5 * row));
  EXPECT_EQ(run.wait(30), 0);

  trevan::testing::spit(dir_ / "headless" / "script.txt",
                        "type copy\nenter\ntype c\nenter\nctrl c\npick 5 4\n");
  const auto headless = trevan::testing::runProgramReading(
      dir_ / "headless", "", "/dev/null", {{"TREVAN_EVENT_SCRIPT", "script.txt"}},
      trevan::testing::scriptedProgram());
  EXPECT_EQ(headless.code, 0);
  auto withoutTimes = [](std::vector<std::string> lines) {
    for (std::string& line : lines)
      if (line.find("Access time") != std::string::npos) line = "Access time";
    return lines;
  };
  const std::vector<std::string> x = withoutTimes(slurpLines(dir_ / "x" / "TREVAN.MLG"));
  EXPECT_EQ(x, withoutTimes(slurpLines(dir_ / "headless" / "TREVAN.MLG")));
  // EXIT ended the run, not the end of the input.
  EXPECT_NE(slurp(dir_ / "x" / "TREVAN.MLG").find("COPY C .."), std::string::npos);
  EXPECT_EQ(slurp(dir_ / "x" / "TREVAN.MLG").find("TERMINATED"), std::string::npos);
}

TEST_F(PickMenuX11, ASquareWindowLeavesTypingWithoutGraphicsErrorReports) {
  if (!serverRuns()) return;
  fs::copy_file(fs::path(TREVAN_SOURCE_DIR) / "examples" / "UL1.FEM", dir_ / "CL1.FEM");
  RunningProgram run(dir_, {});
  ASSERT_TRUE(run.started());
  const std::uint64_t window = menuWindow(run);
  ASSERT_NE(window, 0u) << "no window " << kTitle << "; " << slurp(dir_ / "stderr.txt");
  ASSERT_TRUE(shotWhen(window, commandRequestDrawn));

  // Square (and on the screen, so that it can be looked at): the picture
  // area takes nearly the whole width above the strip, and the button
  // column and the word list have little or no room left.
  probe_->resizeWindow(window, 600, 600);
  const std::optional<Screenshot> shot = shotWhen(
      window, [](const Screenshot& s) { return s.width == 600 && s.height == 600; });
  ASSERT_TRUE(shot);
  keep(*shot, "square.png");
  // A pick in the picture area (there in the old layout and in the new
  // one) draws the request again; then the answers are typed.
  probe_->click(window, 300, 300);
  probe_->focus(window);
  typeLine("copy");
  typeLine("c");
  typeLine("d");
  for (int i = 0; i < 4; ++i) typeLine("");
  typeLine("no");
  typeLine("exit");
  EXPECT_EQ(run.wait(30), 0);

  const std::string log = slurp(dir_ / "TREVAN.MLG");
  EXPECT_EQ(log.find("VOPX ERROR"), std::string::npos) << log;
  EXPECT_NE(log.find("COPY C D UNFORMATTED UNFORMATTED 1 0 NO"), std::string::npos) << log;
  // EXIT ended the run, not the end of the input.
  EXPECT_EQ(log.find("TERMINATED"), std::string::npos) << log;
  EXPECT_TRUE(fs::exists(dir_ / "DL1.FEM"));
  EXPECT_EQ(slurp(dir_ / "stderr.txt"), "");
}

}  // namespace
