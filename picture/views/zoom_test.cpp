// Tests of the zoom by two positions on the headless window screen: a
// rectangle dragged with the pointer, two clicks with a cross-hair, the
// positions logged at the terminal or typed in a command file, and the
// refusals that change nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "frame/cmdin/state.h"
#include "frame/text/padded_text.h"
#include "graphics/core/input.h"
#include "graphics/core/segroutines.h"
#include "picture/pick_hooks/pick_hooks.h"
#include "picture/testing/picture_screen.h"
#include "picture/vecmat/vecmat.h"
#include "picture/views/views.h"
#include "platform/recio.h"
#include "platform/testing/test_files.h"

namespace trevan {
namespace {

using Vec3 = std::array<float, 3>;
using Lines = std::vector<std::string>;

// What a zoom may change in the views.
struct ViewsSeen {
  std::array<Matrix4, 2> matrices;
  std::array<float, 2> scales;
  std::array<int, 10> follow;
  int zoomed;
  bool operator==(const ViewsSeen&) const = default;
};

ViewsSeen seen() {
  ViewsSeen s{};
  for (int v = 1; v <= 2; ++v) {
    s.matrices[static_cast<std::size_t>(v - 1)] = viewAt(v)->matrix;
    s.scales[static_cast<std::size_t>(v - 1)] = viewAt(v)->scale;
  }
  for (int v = 1; v <= 10; ++v) s.follow[static_cast<std::size_t>(v - 1)] = GETFOL(v);
  s.zoomed = GETZOM();
  return s;
}

class PointerZoom : public testing::PictureScreenTest {
 protected:
  // The picture point view 1 shows at (x, y) on the depth of its centre.
  static Vec3 pictureAt(float x, float y) {
    Matrix4 inverse{};
    std::array<float, 24> work{};
    std::array<int, 4> indx{};
    int err = 0;
    MATINV(viewAt(1)->matrix, 4, inverse, work, indx, err);
    Vec3 p{};
    MATPNT(inverse, Vec3{x, y, 0.5F}, p);
    return p;
  }
  void SetUp() override {
    PictureScreenTest::SetUp();
    // View 1: a 0.8 x 0.8 viewport at scale 0.4; views 1, 3 and 7 follow their sizes.
    View& v = *viewAt(1);
    v.box = {0.1F, 0.1F, 0, 0.9F, 0.9F, 1};
    v.display[0] = 1;
    for (int k : {1, 3, 7}) SETFOL(k, 1);
    VEWSET(1, Vec3{1, -1, 1}, 3);
    SCLTRN(2.0F, Vec3{0.5F, 0.5F, 0.5F}, 1);
    pickState().pick = 1;
  }
  // Splits the picture area into view 1 on the left and view 2 on the right.
  static void twoViews() {
    viewState().table.count = 2;
    viewAt(1)->box = {0.05F, 0.1F, 0, 0.45F, 0.9F, 1};
    View& v2 = *viewAt(2);
    v2.box = {0.55F, 0.1F, 0, 0.95F, 0.9F, 1};
    v2.display[0] = 1;
    VEWSET(2, Vec3{1, 0, 0}, 3);
  }
  // The message log without blank lines.
  Lines messages() {
    Lines out;
    for (const std::string& l : messageLines())
      if (l.find_first_not_of(' ') != std::string::npos) out.push_back(l);
    return out;
  }
  // The keyboard tool's pointer position as the driver keeps it.
  static std::array<float, 2> pointerData() {
    std::array<float, 2> p{};
    REATOL(211, {}, 0, p, 2);
    return p;
  }
  // The input windows, sorted.
  static std::vector<int> inputList() {
    std::vector<int> l = inputWindows();
    std::sort(l.begin(), l.end());
    return l;
  }
  static inline const std::vector<int> kAllWindows = {1, 2, 3, 4, 5, 6, 7};
  // Zooms in by the positions p (a drag, or two clicks when both points
  // are the same) and expects `status` with `message` and nothing changed.
  void expectRefused(const std::array<float, 4>& p, int status, const std::string& message) {
    const std::array<float, 2> pointer = pointerData();
    const ViewsSeen before = seen();
    if (p[0] == p[2] && p[1] == p[3]) {
      click(p[0], p[1]);
      click(p[2], p[3]);
    } else {
      drag(p[0], p[1], p[2], p[3]);
    }
    int answer = 9;
    PICZOM(3, answer);
    EXPECT_EQ(display->scriptedLeft(), 0u);
    EXPECT_EQ(answer, status);
    EXPECT_TRUE(seen() == before);
    EXPECT_EQ(inputList(), kAllWindows);
    const Lines log = messages();
    ASSERT_FALSE(log.empty());
    // The message at its severity: three stars for 3, two for 2.
    EXPECT_EQ(log.front().substr(0, message.size()), message);
    // Positions outside a view write the pointer data back.
    if (status != -3) {
      EXPECT_EQ(pointerData(), pointer);
    }
  }
  // Starts the command input library with the terminal on unit 5.
  void startCommandInput() {
    resetCommandInputForTests();
    KORINI(10, 99999999, 5, kOutputUnit);
  }
};

TEST_F(PointerZoom, DraggedRectangleZoomsInByFour) {
  // A press in another window is not seen: only the picture area takes input.
  event(winsys::EventKind::ButtonPress, 5, 10, 10, 1);
  drag(0.3F, 0.3F, 0.5F, 0.4F);  // 0.2 x 0.1: both extents become 0.2
  const Vec3 centre = pictureAt(0.4F, 0.35F);
  int status = 9;
  PICZOM(3, status);
  EXPECT_EQ(display->scriptedLeft(), 0u);
  EXPECT_EQ(status, 0);
  EXPECT_NEAR(viewAt(1)->scale, 1.6F, 1e-6);
  for (int k : {1, 3, 7}) EXPECT_EQ(GETFOL(k), 0) << k;
  EXPECT_EQ(GETZOM(), 1);
  // The picture point at the rectangle's centre now shows at the viewport's centre.
  Vec3 q{};
  MATPNT(viewAt(1)->matrix, centre, q);
  EXPECT_NEAR(q[0], 0.5F, 1e-5);
  EXPECT_NEAR(q[1], 0.5F, 1e-5);
  EXPECT_EQ(inputList(), kAllWindows);
  EXPECT_EQ(display->cursor(handle(3)), winsys::CursorShape::Wait);
  EXPECT_TRUE(messages().empty());
  EXPECT_TRUE(outputLines().empty());
}

TEST_F(PointerZoom, DraggedRectangleZoomsOutByAQuarter) {
  drag(0.3F, 0.3F, 0.5F, 0.4F);
  int status = 9;
  PICZOM(4, status);
  EXPECT_EQ(status, 0);
  EXPECT_NEAR(viewAt(1)->scale, 0.1F, 1e-6);
  EXPECT_EQ(GETZOM(), 1);
}

TEST_F(PointerZoom, PositionsInTwoViewsAreRefused) {
  twoViews();
  expectRefused({0.3F, 0.5F, 0.7F, 0.5F}, -2, "   *** BOTH HAIR-CROSS INDICATED POINTS MUST");
}

TEST_F(PointerZoom, APositionInNoViewportIsRefused) {
  expectRefused({0.02F, 0.02F, 0.3F, 0.3F}, -1,
                "   *** CROSS-HAIR INDICATED POINT OUTSIDE CURRENT VIEWPORT");
}

TEST_F(PointerZoom, ARectangleWithinTheToleranceIsRefused) {
  expectRefused({0.3F, 0.3F, 0.3F, 0.3F}, -3, "    ** THE TWO CROSS-HAIR INDICATED POINTS");
}

TEST_F(PointerZoom, NoWindowScreenIsRefusedAtOnce) {
  pictureDeviceSlots().slots[0].kind = kSlotOther;
  const ViewsSeen before = seen();
  int status = 9;
  PICZOM(3, status);
  EXPECT_EQ(status, -4);
  EXPECT_TRUE(seen() == before);
  EXPECT_EQ(inputList(), kAllWindows);
  const Lines log = messages();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front(), "   *** PLEASE DISPLAY FIRST.");
}

TEST_F(PointerZoom, AClickDrawsTheCrossHairAndWaitsForTheSecond) {
  click(0.3F, 0.3F);
  click(0.5F, 0.5F);
  int status = 9;
  PICZOM(3, status);
  EXPECT_EQ(display->scriptedLeft(), 0u);
  EXPECT_EQ(status, 0);
  EXPECT_NEAR(viewAt(1)->scale, 1.6F, 1e-6);
  // The cross-hair through the first click spans the whole picture area.
  const winsys::Color line = pixel(column(0.3F), 0);
  EXPECT_NE(line, pixel(10, 10));
  for (int r = 0; r <= kUnit; ++r) EXPECT_EQ(pixel(column(0.3F), r), line) << r;
  for (int c = 0; c <= kUnit; ++c) EXPECT_EQ(pixel(c, row(0.3F)), line) << c;
  EXPECT_TRUE(proof("zoom_cross_hair.png"));
  // It is picture segment 1: without it the window is drawn clean again.
  DELPIC(1);
  RDRDWI(3);
  EXPECT_NE(pixel(column(0.3F), 10), line);
  EXPECT_NE(pixel(10, row(0.3F)), line);
}

TEST_F(PointerZoom, PointerPositionsAtTheTerminalAreLoggedAsTyped) {
  startCommandInput();
  drag(0.3F, 0.3F, 0.5F, 0.4F);
  int status = 9;
  PICZOM(1, status);
  EXPECT_EQ(status, 0);
  EXPECT_NEAR(viewAt(1)->scale, 1.6F, 1e-6);
  EXPECT_EQ(cmdInput().logLine.trimmed(), " 0.3 0.3 0.5 0.4");
  // Refused positions are taken off the log line again.
  twoViews();
  drag(0.3F, 0.5F, 0.7F, 0.5F);
  PICZOM(2, status);
  EXPECT_EQ(status, -2);
  EXPECT_EQ(cmdInput().logLine.trimmed(), " 0.3 0.3 0.5 0.4");
}

TEST_F(PointerZoom, PositionsFromACommandFileAreAskedFor) {
  startCommandInput();
  const std::string file = testFile("zoom.jnl");
  testing::spit(file, "0.3\n0.3\n0.5\n0.4\n0.3\n..\n");
  ASSERT_EQ(recio::open(14, file, recio::Disposition::ReadOnly, recio::Form::Formatted), 0);
  SETINP(14, 100000000);
  int status = 9;
  PICZOM(1, status);
  EXPECT_EQ(status, 0);
  EXPECT_NEAR(viewAt(1)->scale, 1.6F, 1e-6);
  std::string prompts;
  for (const std::string& l : outputLines()) prompts += l + "\n";
  for (const char* p : {"X coordinate of first position", "Y coordinate of first position",
                        "X coordinate of second position", "Y coordinate of second position"})
    EXPECT_NE(prompts.find(p), std::string::npos) << p << " in\n" << prompts;
  // The abort key on the second request ends the zoom with nothing changed.
  const ViewsSeen before = seen();
  PICZOM(2, status);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(seen() == before);
  EXPECT_EQ(inputList(), kAllWindows);
}

}  // namespace
}  // namespace trevan
