// Tests of picks through the pick routines (SMPHIT, NXTHIT, HITPOL) on
// picture code recorded through the core's routines, with the device's
// pick tool scripted to leave the test to the core: a word list laid out
// as the picture menus draw theirs, picked in aperture mode; whole names
// under a hit polygon sent in chunks.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "graphics/core/characters.h"
#include "graphics/core/devwindows.h"
#include "graphics/core/entry.h"
#include "graphics/core/fill.h"
#include "graphics/core/input.h"
#include "graphics/core/piccode.h"
#include "graphics/core/segroutines.h"
#include "graphics/core/transform.h"
#include "graphics/testing/picture_fixture.h"
#include "graphics/testing/tool_script.h"

namespace trevan {
namespace {

using Names = std::vector<int>;

// The first name of a word of the word list.
constexpr int kPickText = 4094;
// The word list's segment and device window, and the picture's window.
constexpr int kWordListSegment = 4;
constexpr int kWordListWindow = 5;
constexpr int kPictureWindow = 3;
// The words of the list; one row each from the top, then the empty rest.
const std::vector<std::string> kWords = {"MERGE", "COPY", "EXIT", "HELP", "END"};
constexpr float kRow = 0.1F;

class PickHits : public testing::PictureTest {
 protected:
  void SetUp() override {
    PictureTest::SetUp();
    openScreen();
    tools.attach(driver.script(testing::kPictureDevice));
  }

  // The pick tool's next read: left to the core, in `window`, at (x, y)
  // with apertures a and a2.
  void pickNext(int window, float x, float y, float a, float a2) {
    tools.reads.push_back({std::vector<int>(10, -1), window, {x, y, a, a2}});
  }
  // SMPHIT of up to `n` names.
  static Names sample(int n) {
    std::array<int, 10> names{};
    int number = 0;
    SMPHIT(3, n, names, number);
    return {names.begin(), names.begin() + std::max(number, 0)};
  }
  // NXTHIT of up to `n` names; {-1} without a next hit.
  static Names nextNames(int n) {
    std::array<int, 10> names{};
    int number = 0;
    NXTHIT(n, names, number);
    if (number == -1) return {-1};
    return {names.begin(), names.begin() + number};
  }
  // A filled box.
  static void box(float x0, float y0, float x1, float y1) {
    const std::array<float, 4> x = {x0, x1, x1, x0};
    const std::array<float, 4> y = {y0, y0, y1, y1};
    POLY(x, y, 4, 1);
  }
  // The word list in its window, as the picture menus lay it out: each
  // word a button (a box and its label) inside the names 4094 and its
  // number; the empty rest of the window one more button, which picks the
  // default. Then the picture's window is current again.
  static void wordList() {
    SELDWI(kWordListWindow);
    BGNPIC(kWordListSegment);
    SOFCHA(1);
    CSIZES(0.02F, 0.03F);
    int k = 1;
    for (; k <= static_cast<int>(kWords.size()); ++k) {
      const float top = 1 - kRow * static_cast<float>(k - 1);
      BGNNAM(kPickText);
      BGNNAM(k);
      box(0.05F, top - kRow + 0.01F, 0.95F, top - 0.01F);
      LINE(0.1F, top - kRow + 0.03F, 0);
      CHARC(kWords[static_cast<std::size_t>(k - 1)]);
      ENDNAM();
      ENDNAM();
    }
    BGNNAM(kPickText);
    BGNNAM(k);
    box(0.0F, 0.0F, 1.0F, 1 - kRow * static_cast<float>(k - 1));
    ENDNAM();
    ENDNAM();
    ENDPIC();
    LPSPIC(kWordListSegment, 1);
    PRIPIC(kWordListSegment, 10);
    SELDWI(kPictureWindow);
  }

  testing::ToolScript tools;  // the pick tool of the device
};

TEST_F(PickHits, AWordOfTheWordListIsPickedInApertureMode) {
  wordList();
  // A detectable picture in window 3 under the same place is not in the word list's window.
  BGNPIC(1);
  BGNNAM(1);
  box(0, 0, 1, 1);
  ENDNAM();
  ENDPIC();
  LPSPIC(1, 1);

  // Inside the third word's box, between its letters and its edges.
  pickNext(kWordListWindow, 0.6F, 0.75F, 0.006F, 0.006F);
  driver.clear();
  EXPECT_EQ(sample(8), (Names{kWordListSegment, kPickText, 3}));
  // The word list's window is selected for the search, the picture's again after it.
  const std::vector<std::string> sent = driver.texts();
  const auto selects = [&sent] {
    std::vector<std::string> out;
    for (const std::string& t : sent)
      if (t.rfind("2.3/", 0) == 0) out.push_back(t);
    return out;
  }();
  EXPECT_EQ(selects, (std::vector<std::string>{"2.3/5", "2.3/3"}));
  EXPECT_EQ(nextNames(8), (Names{-1}));

  // On the letters of the first word; fewer names when fewer are asked for.
  pickNext(kWordListWindow, 0.12F, 0.925F, 0.006F, 0.006F);
  EXPECT_EQ(sample(8), (Names{kWordListSegment, kPickText, 1}));
  pickNext(kWordListWindow, 0.12F, 0.925F, 0.006F, 0.006F);
  EXPECT_EQ(sample(2), (Names{kWordListSegment, kPickText}));
  // The empty rest of the list, and the gap between two words, which is
  // part of no button.
  pickNext(kWordListWindow, 0.5F, 0.2F, 0.006F, 0.006F);
  EXPECT_EQ(sample(8), (Names{kWordListSegment, kPickText, 6}));
  pickNext(kWordListWindow, 0.5F, 0.8F, 0.006F, 0.006F);
  EXPECT_EQ(sample(8), Names{});
  EXPECT_EQ(nextNames(8), (Names{-1}));
  // The same place in the picture's window finds the picture.
  pickNext(kPictureWindow, 0.6F, 0.75F, 0.006F, 0.006F);
  EXPECT_EQ(sample(8), (Names{1, 1}));
  EXPECT_TRUE(logLines().empty());
}

TEST_F(PickHits, WholeNamesUnderAHitPolygonSentInChunks) {
  // A circle of 120 points and radius 0.1, sent in three chunks.
  std::vector<float> x, y;
  for (int i = 0; i < 120; ++i) {
    const double t = 2 * std::numbers::pi * i / 120;
    x.push_back(static_cast<float>(0.1 * std::cos(t)));
    y.push_back(static_cast<float>(0.1 * std::sin(t)));
  }
  HITPOL(x, y, 120);
  ASSERT_EQ(pictureDriverState().hit.polygon.count, 120);

  // Three names: one wholly inside the circle around (0.5, 0.5), one
  // reaching out of it, one inside its extent only (a corner).
  BGNPIC(1);
  BGNNAM(1);
  LINE(0.45F, 0.5F, 0);
  LINE(0.55F, 0.5F, 1);
  ENDNAM();
  BGNNAM(2);
  LINE(0.45F, 0.45F, 0);
  LINE(0.7F, 0.45F, 1);
  ENDNAM();
  BGNNAM(3);
  LINE(0.41F, 0.41F, 0);
  LINE(0.42F, 0.41F, 1);
  ENDNAM();
  BGNNAM(4);
  LINE(0.5F, 0.52F, 0);
  LINE(0.5F, 0.56F, 1);
  ENDNAM();
  ENDPIC();
  LPSPIC(1, 1);

  pickNext(1, 0.5F, 0.5F, -30.5F, -30.5F);
  EXPECT_EQ(sample(10), (Names{1, 1}));
  EXPECT_EQ(nextNames(10), (Names{1, 4}));
  EXPECT_EQ(nextNames(10), (Names{-1}));
  // Touch mode: everything that touches the circle; moved away, nothing.
  pickNext(1, 0.5F, 0.5F, -10.5F, -10.5F);
  EXPECT_EQ(sample(10), (Names{1, 1}));
  EXPECT_EQ(nextNames(10), (Names{1, 2}));
  EXPECT_EQ(nextNames(10), (Names{1, 4}));
  EXPECT_EQ(nextNames(10), (Names{-1}));
  pickNext(1, 0.8F, 0.8F, -10.5F, -10.5F);
  EXPECT_EQ(sample(10), Names{});
  EXPECT_TRUE(logLines().empty());
}

}  // namespace
}  // namespace trevan
