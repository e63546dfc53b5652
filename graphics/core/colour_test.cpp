// Tests of the colour routines: selecting colours and setting colour-table
// entries on devices with and without a colour table.
#include "graphics/core/colour.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <string>
#include <vector>

#include "graphics/core/protocol.h"
#include "graphics/testing/drawing_fixture.h"

namespace trevan {
namespace {

using testing::errorReport;
using testing::joinLines;
using Lines = std::vector<std::string>;

class Colour : public testing::DrawingTest {};

// The 100 entries from index 5 go out as three 11.1 orders of 39, 39 and 22 entries, each led by
// its first index; 0.5 green shows as 127 because bytes are truncated.
TEST_F(Colour, ColourTableEntriesGoInOrdersOf39) {
  openDrawing();
  std::vector<float> red(100, 1.0F), green(100, 0.5F), blue(100, 0.0F);
  COTRGB(5, red, green, blue, 100);
  const auto& calls = driver.calls();
  ASSERT_EQ(calls.size(), 3U);
  const std::array<std::pair<int, std::size_t>, 3> chunks{{{5, 39}, {44, 39}, {83, 22}}};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(calls[i].orderClass(), 11);
    EXPECT_EQ(calls[i].orderFunction(), 1);
    EXPECT_EQ(calls[i].n(), 1 + 3 * chunks[i].second);
    ASSERT_EQ(calls[i].data.size(), 1 + 3 * chunks[i].second);
    EXPECT_EQ(calls[i].data[0], static_cast<std::uint32_t>(chunks[i].first));
    EXPECT_EQ(calls[i].data[1], 255U);
    EXPECT_EQ(calls[i].data[2], 127U);
    EXPECT_EQ(calls[i].data[3], 0U);
  }
}

TEST_F(Colour, EntriesReachTheDeviceEvenWhenRecordingKeepsOrdersFromIt) {
  openDrawing();
  DeviceTable& dt = deviceTable();
  // Recording is on and sending is off, yet the entry order must still go out and the flag must
  // still read false afterwards.
  dt.record = true;
  dt.sendToDevice = false;
  const std::array<float, 1> one{1.0F};
  COTRGB(3, one, one, one, 1);
  EXPECT_EQ(sent(), (Lines{"11.1 [3,255,255,255]"}));
  EXPECT_FALSE(dt.sendToDevice);
}

TEST_F(Colour, HueLightnessAndSaturationBecomeRedGreenAndBlue) {
  openDrawing();
  const std::array<float, 4> hue{0, 0, 120, 240};
  const std::array<float, 4> lightness{0.4F, 0.5F, 0.5F, 0.5F};
  const std::array<float, 4> saturation{0, 1, 1, 1};
  COTHLS(1, hue, lightness, saturation, 4);
  // Entry 1 is grey (0.4 × 255 = 102); hues 0, 120 and 240 at full saturation and half lightness
  // give pure red, green and blue.
  EXPECT_EQ(sent(), (Lines{"11.1 [1,102,102,102,255,0,0,0,255,0,0,0,255]"}));
}

TEST_F(Colour, ConversionChannelsCoverEverySextant) {
  // Hue 60 in a light colour: red and green full, blue at m1.
  float h = 60, l = 0.75F, s = 1;
  // With l = 0.75 and s = 1, m2 = 1 and m1 = 0.5; red reads hue 180 (on the down ramp, 1), green
  // reads 60 (m2), and blue reads -60, wrapped to 300 (m1).
  HLSRGB(h, l, s);
  EXPECT_FLOAT_EQ(h, 1);
  EXPECT_FLOAT_EQ(l, 1);
  EXPECT_FLOAT_EQ(s, 0.5F);
  EXPECT_FLOAT_EQ(HLSVAL(0, 1, 30), 0.5F);
  EXPECT_FLOAT_EQ(HLSVAL(0, 1, 210), 0.5F);
  EXPECT_FLOAT_EQ(HLSVAL(0, 1, 420), 1);   // reduced by 360
  EXPECT_FLOAT_EQ(HLSVAL(0, 1, -90), 0);   // raised by 360
}

TEST_F(Colour, WithoutColourTableTheStandardColourCodeIsSent) {
  // Device 34 opens without the colour-table flag, so COTRGB stores a standard-colour code and
  // sends nothing.
  openDrawing(34);  // no colour table
  const std::array<float, 1> r{1.0F}, g{0.5F}, b{0.0F};
  COTRGB(2, r, g, b, 1);
  EXPECT_TRUE(sent().empty());
  EXPECT_EQ(deviceTable().current().standardColours[2], 50);
  COTIND(2);
  // Index 9 falls back to index 1, whose default code 0 (white) shows as a bare 8.3; index 7 keeps
  // its default 40 (yellow).
  COTIND(9);  // above 7: the code of index 1
  COTIND(7);
  EXPECT_EQ(sent(), (Lines{"8.3/50", "8.3", "8.3/40"}));
  EXPECT_EQ(colourState().currentIndex, 7);
}

TEST_F(Colour, ColourTableDevicesGetTheIndexEveryTime) {
  openDrawing();
  COTIND(5);
  COTIND(5);
  COTIND(32767);
  // The index is sent on every call, even when it repeats the current one.
  EXPECT_EQ(sent(), (Lines{"11.0 [5]", "11.0 [5]", "11.0 [32767]"}));
}

TEST_F(Colour, StandardColoursMatchByThresholds) {
  struct Case {
    int r, g, b, code;
  };
  // Each case checks the snapping thresholds: (200, 10, 130) snaps to magenta (10), and (0, 127,
  // 0) matches no entry, giving 0.
  for (const Case& c : {Case{0, 0, 0, 100}, Case{255, 255, 255, 0}, Case{200, 10, 130, 10},
                        Case{0, 0, 128, 20}, Case{10, 192, 0, 30}, Case{255, 255, 0, 40},
                        Case{128, 64, 0, 50}, Case{255, 63, 0, 60}, Case{0, 250, 250, 70},
                        Case{0, 127, 0, 0}})
    EXPECT_EQ(STDCOL(c.r, c.g, c.b), c.code) << c.r << "," << c.g << "," << c.b;
}

TEST_F(Colour, OutOfRangeIndexCountAndComponentsAreFatal) {
  openDrawing();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::array<float, 2> ok{0.5F, 0.5F};
  const std::array<float, 2> bad{0.5F, nan};
  const std::array<float, 1> big{1.5F};
  // The log is flushed before the death tests so that it holds only the five reports below, one
  // for each exit, in call order.
  flushLog();
  EXPECT_EXIT(COTIND(32768), ::testing::ExitedWithCode(1), "");
  EXPECT_EXIT(COTRGB(32767, ok, ok, ok, 1), ::testing::ExitedWithCode(1), "");  // N above 32767 - I
  EXPECT_EXIT(COTRGB(0, ok, ok, ok, 3), ::testing::ExitedWithCode(1), "");  // past the arrays
  EXPECT_EXIT(COTRGB(0, ok, ok, bad, 2), ::testing::ExitedWithCode(1), "");  // NaN blue
  EXPECT_EXIT(COTRGB(0, big, ok, ok, 1), ::testing::ExitedWithCode(1), "");  // red 1.5 is not
  // Each report carries the argument number and the value found: 32768 for the index, 1 and 3 for
  // the counts, and -9999 for the bad components (blue as argument 4, red as argument 2).
  EXPECT_EQ(logLines(), joinLines({errorReport(11, 3, 3, 200, 1, 32768),
                                   errorReport(11, 3, 3, 201, 5, 1),
                                   errorReport(11, 3, 3, 201, 5, 3),
                                   errorReport(11, 3, 3, 201, 4, -9999),
                                   errorReport(11, 3, 3, 201, 2, -9999)}));
}

}  // namespace
}  // namespace trevan
