// Tests of the picture device slots, the reset of the picture library, its
// parameters and views, and the start of a new picture.
#include "picture/devices/devices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "graphics/core/protocol.h"
#include "picture/colours/colours.h"
#include "picture/colours/paper.h"
#include "picture/devices/windows.h"
#include "picture/pick_hooks/pick_hooks.h"
#include "picture/testing/picture_fixture.h"
#include "picture/views/views.h"

namespace trevan {
namespace {

using Lines = std::vector<std::string>;
using testing::DeviceScript;

// A slot as "device/state".
std::string slotText(int k) {
  const PictureDeviceSlot& s = pictureDeviceSlots().at(k);
  return std::to_string(s.device) + "/" + std::to_string(s.state);
}

// The four slots as "device/state".
Lines slotTexts() { return {slotText(1), slotText(2), slotText(3), slotText(4)}; }

// Puts the slots to `devices` and `states`.
void setSlots(std::array<int, 4> devices, std::array<int, 4> states, int current) {
  PictureDeviceSlots& s = pictureDeviceSlots();
  for (int k = 1; k <= 4; ++k) {
    s.at(k).device = devices[static_cast<std::size_t>(k - 1)];
    s.at(k).state = states[static_cast<std::size_t>(k - 1)];
  }
  s.current = current;
}

class PictureDevices : public testing::PictureTest {
 protected:
  // Whether some line of the message log holds `text`.
  bool logged(const std::string& text) {
    const Lines log = messages();
    return std::any_of(log.begin(), log.end(),
                       [&text](const std::string& l) { return l.find(text) != std::string::npos; });
  }
  // The library reset as the program's start-up does it, on `device`.
  static void startLibrary(int device = kWindowScreen) {
    std::array<int, 10> options;
    options.fill(1);
    PICRST(options, 1);
    const std::array<int, 25> integers{8, 19, 11};
    const std::array<float, 25> reals{4.0F, 7.5F};
    PICPAR(device, 1, 0, integers, reals);
  }
  // Scripts device `code` of the recorder: colour characteristic 16 and 18,
  // window extents (1.5 x 1 units of `ds` metres, square pixels of 1/500).
  DeviceScript& scriptDevice(int code, int c16, int c18, float ds) {
    DeviceScript& s = driver.installAs(code);
    s.deviceClass = 4;
    s.capability = 417;
    s.flags = 35;
    s.integers.assign(18, 0);
    s.integers[15] = c16;
    s.integers[17] = c18;
    s.reals = {1.5F, 1.0F, 10000.0F, ds, 0.002F, 0.002F};
    return s;
  }
  // The control-64 option words 1 to 10 of the last open.
  std::vector<std::int32_t> openOptions() const {
    for (auto it = driver.calls().rbegin(); it != driver.calls().rend(); ++it)
      if (it->function == 4 && it->controlCode == 64)
        return std::vector<std::int32_t>(it->words.begin() + 6, it->words.begin() + 16);
    return {};
  }
};

TEST_F(PictureDevices, SlotsTakeDevicesInTurn) {
  startLibrary();
  EXPECT_EQ(IGDEV(), 72);
  EXPECT_EQ(slotTexts(), (Lines{"72/2", "-1/0", "-1/0", "-1/0"}));
  setSlots({72, -1, -1, -1}, {kSlotCurrent, kSlotFree, kSlotFree, kSlotFree}, 1);
  // The current number changes nothing.
  PICSLT(72);
  EXPECT_EQ(slotTexts(), (Lines{"72/3", "-1/0", "-1/0", "-1/0"}));
  // A new number: the current slot drops to open, a free slot waits for it.
  PICSLT(0);
  EXPECT_EQ(slotTexts(), (Lines{"72/1", "0/2", "-1/0", "-1/0"}));
  EXPECT_EQ(IGDEV(), 0);
  // The open device of a number is made current again.
  setSlots({72, 0, -1, -1}, {kSlotOpen, kSlotCurrent, kSlotFree, kSlotFree}, 2);
  PICSLT(72);
  EXPECT_EQ(slotTexts(), (Lines{"72/3", "0/1", "-1/0", "-1/0"}));
  EXPECT_TRUE(messages().empty());
}

TEST_F(PictureDevices, AFifthDeviceIsRefusedAndChangesNothing) {
  setSlots({72, 0, 33, 34}, {kSlotOpen, kSlotCurrent, kSlotOpen, kSlotOpen}, 2);
  PICSLT(8);
  EXPECT_EQ(slotTexts(), (Lines{"72/1", "0/3", "33/1", "34/1"}));
  EXPECT_TRUE(logged("MAXIMUM NUMBER OF ACTIVE DEVICES IS 4."));
  EXPECT_TRUE(logged("RESTART PROGRAM RUN IF NEW DEVICE IS NECESSARY"));
}

TEST_F(PictureDevices, AnOpenDeviceIsNeverGivenASecondSlot) {
  // A free slot before the one that holds device 0 open.
  setSlots({-1, 0, 72, -1}, {kSlotFree, kSlotOpen, kSlotCurrent, kSlotFree}, 3);
  PICSLT(0);
  EXPECT_EQ(slotTexts(), (Lines{"-1/0", "0/3", "72/1", "-1/0"}));
}

TEST_F(PictureDevices, NoCurrentDeviceStopsTheProgram) {
  flushLogs();
  EXPECT_EXIT(IGDEV(), ::testing::ExitedWithCode(1), "");
  EXPECT_TRUE(logged("SYSTEM ERROR IN ROUTINE: IGDEV"));
  EXPECT_EXIT(INIDEV(0), ::testing::ExitedWithCode(1), "");
  EXPECT_TRUE(logged("SYSTEM ERROR IN ROUTINE: INIDEV"));
  EXPECT_TRUE(logged("NO CURRENT DEVICE"));
}

TEST_F(PictureDevices, TheWindowScreenOpensWithItsPlaceAndTitle) {
  startLibrary();
  MNUPRG("TREVAN", "5.4-09");
  scriptDevice(72, 2, 255, 0.2F);
  INIDEV(0);
  EXPECT_EQ(slotTexts(), (Lines{"72/3", "-1/0", "-1/0", "-1/0"}));
  const PictureDeviceSlot& s = pictureDeviceSlots().at(1);
  EXPECT_EQ(s.kind, kSlotScreen);
  EXPECT_EQ(s.colourMode, 1);
  EXPECT_EQ(s.colourCount, 2);
  EXPECT_EQ(pictureDeviceSlots().current, 1);
  EXPECT_EQ(colourCodeTable().deviceColour[0], 18);  // the screen's named colours
  EXPECT_EQ(openOptions(), (std::vector<std::int32_t>{0, 0, 30, 120, 5, 95, 0, 0, 0, 15}));
  // Viewports laid out, tolerances scaled by viewport 1.
  std::array<float, 4> box{};
  VPTBOX(1, box);
  EXPECT_FLOAT_EQ(box[1], 1.5F - 0.001F);
  EXPECT_FLOAT_EQ(viewState().scaledTolerances[0], 0.001F * (1.0F - 0.002F));
  EXPECT_FLOAT_EQ(characterScaleFactor(), 1.0F);
  // Selected again: nothing opens.
  driver.clear();
  INIDEV(0);
  const Lines again = driver.texts();
  EXPECT_EQ(std::count(again.begin(), again.end(), "init"), 0);
}

TEST_F(PictureDevices, AWindowStillToBePlacedOpensHiddenAndIsMovedThere) {
  startLibrary();
  scriptDevice(72, 2, 255, 0.2F);
  windowGeometry() = WindowGeometry{1, 10, 125, 20, 100};
  INIDEV(0);
  EXPECT_EQ(openOptions(), (std::vector<std::int32_t>{1, 0, 10, 125, 20, 100, 0, 0, 0, 15}));
  // Resized to 115 x 80 percent, its top-left corner moved to (10, 20)
  // percent, then shown.
  const Lines sent = driver.texts();
  const auto at = [&sent](const std::string& t) {
    return std::find(sent.begin(), sent.end(), t) - sent.begin();
  };
  ASSERT_LT(at("2.8/1 [115,80,0]"), static_cast<long>(sent.size()));
  EXPECT_LT(at("2.8/1 [115,80,0]"), at("2.7/1 [10,20,0,4]"));
  EXPECT_LT(at("2.7/1 [10,20,0,4]"), at("2.4/1 [1]"));
  EXPECT_EQ(windowGeometry().apply, 0);
}

TEST_F(PictureDevices, CharacterScaleBelongsToTheSlot) {
  startLibrary();
  scriptDevice(72, 2, 255, 0.2F);
  scriptDevice(0, 5, 0, 0.05F);
  INIDEV(0);
  // The in-memory device, opened while the screen is current, draws text
  // at the screen's size.
  PICSLT(0);
  INIDEV(0);
  EXPECT_EQ(pictureDeviceSlots().at(2).colourCount, 2);
  EXPECT_EQ(pictureDeviceSlots().at(2).colourMode, 0);
  EXPECT_FLOAT_EQ(characterScaleFactor(), 0.25F);
  // Back on the screen, its characters have their own size again.
  PICSLT(72);
  INIDEV(0);
  EXPECT_EQ(slotTexts(), (Lines{"72/3", "0/1", "-1/0", "-1/0"}));
  EXPECT_FLOAT_EQ(characterScaleFactor(), 1.0F);
}

TEST_F(PictureDevices, HardCopyDevicesGetTheirOptionWords) {
  PAPFMT("L", "A3");  // 420 x 297 on its side
  struct Case {
    int device;
    std::vector<std::int32_t> words;
  };
  const std::vector<Case> cases{
      {235, {0, 1, 2, 0, 0, 42, 29, 1, 0, 0}},
      {90, {0, 0, 0, 0, 0, 420, 297, 0, 0, 0}},
      {93, {0, 0, 0, 0, 0, 297, 420, 1, 0, 0}},
      {6, {0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
      {9, {0, 0, 1, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    setSlots({c.device, -1, -1, -1}, {kSlotAssigned, kSlotFree, kSlotFree, kSlotFree}, 0);
    scriptDevice(c.device % 100, 2, 2, 0.1F);
    INIDEV(0);
    EXPECT_EQ(openOptions(), c.words) << c.device;
    EXPECT_EQ(pictureDeviceSlots().at(1).kind, kSlotHardCopy) << c.device;
    RLSDEV(c.device % 100);
  }
}

TEST_F(PictureDevices, ReleaseTakesOnlyTheCurrentWindowScreen) {
  startLibrary();
  scriptDevice(72, 2, 255, 0.2F);
  PICREL(72);  // nothing open: nothing happens
  EXPECT_EQ(slotTexts(), (Lines{"72/2", "-1/0", "-1/0", "-1/0"}));
  INIDEV(0);
  PWDDEF(2, 1, 0, 1, 1, 23, 1, 1, 1, 100, 100, 0, 0);
  driver.clear();
  PICREL(1);
  EXPECT_TRUE(driver.texts().empty());
  PICREL(72);
  EXPECT_EQ(driver.texts().back(), "release");
  EXPECT_EQ(slotTexts(), (Lines{"72/2", "-1/0", "-1/0", "-1/0"}));
  EXPECT_EQ(pictureWindowTable().at(2).defined, 0);
  // Opened again by the next INIDEV.
  INIDEV(0);
  EXPECT_EQ(slotTexts(), (Lines{"72/3", "-1/0", "-1/0", "-1/0"}));
}

TEST_F(PictureDevices, ResetPutsEveryBlockBack) {
  pictureState().keys.enter = 99;
  pictureState().panel.face = 5;
  pickState().pick = 1;
  PAPFMT("L", "A3");
  PWDDEF(3, 1, 0, 1, 1, 21, 1, 1, 1, 10, 10, 0, 0);
  windowGeometry().apply = 1;
  viewState().extent.empty = false;
  const std::array<int, 10> options{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  PICRST(options, 3);
  const PictureState& st = pictureState();
  EXPECT_EQ(st.keys.enter, 13);
  EXPECT_EQ(st.keys.backspace, 8);
  EXPECT_EQ(st.panel.face, 23);
  EXPECT_EQ(st.panel.dimmed, 22);
  EXPECT_EQ(st.options, options);
  EXPECT_EQ(st.title.trimmed(), "TAVRO Graphics");
  EXPECT_EQ(st.titleLength, 14);
  EXPECT_EQ(pickState().pick, 0);
  EXPECT_EQ(paperFormat().width, 210);
  EXPECT_EQ(paperFormat().portrait, 1);
  EXPECT_EQ(pictureWindowTable().count, 0);
  EXPECT_EQ(pictureWindowTable().at(3).defined, 0);
  const WindowGeometry& g = windowGeometry();
  EXPECT_EQ((std::array<int, 5>{g.apply, g.xFrom, g.xTo, g.yFrom, g.yTo}),
            (std::array<int, 5>{0, 30, 120, 5, 95}));
  EXPECT_EQ(namedColourTable().count, 24);
  EXPECT_EQ(NUMVEW(), 3);
  EXPECT_EQ(VEWSHW(1, 2), 1);
  EXPECT_EQ(VEWSHW(2, 2), 0);
  EXPECT_TRUE(viewState().extent.empty);
  EXPECT_EQ(slotTexts(), (Lines{"-1/2", "-1/0", "-1/0", "-1/0"}));
}

TEST_F(PictureDevices, ParametersAndViews) {
  startLibrary();
  EXPECT_EQ(PARINT(2), 19);
  EXPECT_FLOAT_EQ(PARREA(2), 7.5F);
  EXPECT_EQ(slotTexts(), (Lines{"72/2", "-1/0", "-1/0", "-1/0"}));
  EXPECT_EQ(pictureDeviceSlots().at(1).colourCount, 1);
  const std::array<float, 6> eyes{0.5F, -1.0F, 0.5F, 0.0F, 0.0F, 1.0F};
  SETFIT(0);
  PICVWS(eyes, 3, 2);
  EXPECT_EQ(NUMVEW(), 2);
  EXPECT_EQ(viewAt(2)->eye, (std::array<float, 3>{0.0F, 0.0F, 1.0F}));
  for (int v = 1; v <= 2; ++v) {
    EXPECT_EQ(VEWSHW(v, 2), 1);
    EXPECT_EQ(GETFOL(v), 1);
  }
  EXPECT_EQ(viewState().fitPending, 1);
  // View 1 built with z vertical: screen right has no z part, screen up points up.
  const Matrix4& a = viewAt(1)->axonometric;
  EXPECT_FLOAT_EQ(a[8], 0.0F);  // element (1, 3)
  EXPECT_GT(a[9], 0.0F);        // element (2, 3)
}

TEST_F(PictureDevices, ANewPictureForgetsColoursExtentAndShowsTheViewsSetUp) {
  openDevice(kSlotOther, 8);
  COLUSE(5);
  ASSERT_GE(colourCodeTable().deviceColour[4], 0);
  EXTADD(1.0F, 2.0F, 3.0F);
  viewState().table.count = 3;
  SETSHW(1, 2, 1);
  SETSHW(3, 2, 1);
  SETSHW(2, 1, 1);
  driver.clear();
  PICCLR();
  const Lines sent = driver.texts();
  EXPECT_NE(std::find(sent.begin(), sent.end(), "8.4"), sent.end());
  EXPECT_EQ(colourCodeTable().deviceColour[4], -1);
  EXPECT_TRUE(viewState().extent.empty);
  EXPECT_EQ((std::array<int, 3>{VEWSHW(1, 1), VEWSHW(2, 1), VEWSHW(3, 1)}),
            (std::array<int, 3>{1, 0, 1}));
  // Another layout mode shows views 1 to 3 in viewports 8 to 10.
  viewState().layoutMode = 1;
  PICCLR();
  EXPECT_EQ((std::array<int, 4>{VEWSHW(1, 1), VEWSHW(8, 1), VEWSHW(9, 1), VEWSHW(10, 1)}),
            (std::array<int, 4>{0, 1, 0, 1}));
  // ... but not four views set up: nothing changes.
  viewState().table.count = 4;
  SETSHW(2, 2, 1);
  SETSHW(4, 2, 1);
  SETSHW(1, 1, 1);
  PICCLR();
  EXPECT_TRUE(logged("ONLY 1 OR 2 VIEWPORTS ALLOWED IN DEVELOP MODE"));
  EXPECT_EQ((std::array<int, 2>{VEWSHW(1, 1), VEWSHW(9, 1)}), (std::array<int, 2>{1, 0}));
}

}  // namespace
}  // namespace trevan
