// Tests of the drivers' colour table and pattern brushes.
#include "graphics/drivers/screen/colours.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <array>
#include <set>

namespace trevan {
namespace {

// One table is reused here; each startColourTable call resets every entry and the maximum index
// before the next case.
TEST(DriverColours, TablesOfDevicesWithFewAndManyColours) {
  EXPECT_EQ(colourCount(24), 256);  // capped at 8 bits
  EXPECT_EQ(colourCount(4), 16);
  EXPECT_EQ(colourCount(1), 2);
  DriverColourTable t;
  // 16 colours: the default colours fill entries 2 to 15 only.
  startColourTable(t, 16, false, true);
  // With 16 colours the maximum index is 15, so entries 2 to 15 take only the first 14 of the 18
  // default colours, and entry 15 gets the fourteenth, rgb(165, 42, 42).
  setDefaultColours(t, 18);
  EXPECT_EQ(t.maxIndex, 15);
  EXPECT_EQ(t.entries[0], kFixedWhite);
  EXPECT_EQ(t.entries[1], kFixedBlack);
  EXPECT_EQ(t.entries[2], winsys::rgb(255, 0, 0));
  EXPECT_EQ(t.entries[15], winsys::rgb(165, 42, 42));
  // Entry 16 is past the maximum, so it keeps the black that startColourTable gives every entry
  // other than 0 and 1.
  EXPECT_EQ(t.entries[16], kFixedBlack);
  // 2 colours: no default colours, and colour-table orders change nothing.
  startColourTable(t, 2, true, false);
  setDefaultColours(t, 18);
  EXPECT_EQ(t.entries[2], kFixedBlack);
  const std::array<std::int32_t, 3> red = {255, 0, 0};
  // A 2-colour device ignores colour-table orders, so this returns false and entry 1 keeps the
  // dark scheme's white.
  EXPECT_FALSE(setColourEntries(t, 1, red));
  EXPECT_EQ(t.entries[1], kFixedWhite);
  EXPECT_EQ(foldColourIndex(t, 2), 1);
  EXPECT_EQ(foldColourIndex(t, 0), 0);
}

TEST(DriverColours, FixedColoursAndIndicesOutsideTheTable) {
  DriverColourTable t;
  startColourTable(t, 256, true, true);
  EXPECT_EQ(colourOf(t, -1), kFixedBlack);
  EXPECT_EQ(colourOf(t, -2), kFixedWhite);
  EXPECT_EQ(colourOf(t, -3), kFixedGrey);
  EXPECT_EQ(colourOf(t, -4), colourOf(t, 1));
  EXPECT_EQ(colourOf(t, 257), colourOf(t, 1));
  EXPECT_EQ(foldColourIndex(t, 255), 255);
  // Index 256 is in the table's storage but above maxIndex 255, so folding gives 1.
  EXPECT_EQ(foldColourIndex(t, 256), 1);
  EXPECT_EQ(foldColourIndex(t, -1), 1);
}

TEST(DriverColours, PatternBrushesMixTwoColours) {
  // With 26 colours there are 26 × 27 / 2 = 351 pairs, and 351 × 24 = 8424 patterns after 127.
  EXPECT_EQ(highestPatternNumber(255), 127 + 26 * 27 / 2 * 24);
  EXPECT_EQ(highestPatternNumber(1), 127 + 24);
  DriverColourTable t;
  startColourTable(t, 256, true, true);
  // The default colours make entry 2 red, which pair 27 needs.
  setDefaultColours(t, 18);
  // The colours a brush shows on an 8 x 8 tile.
  const auto shown = [&t](int pattern) {
    cairo_surface_t* tile = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 8, 8);
    cairo_t* cr = cairo_create(tile);
    cairo_pattern_t* brush = makePatternBrush(t, pattern);
    cairo_set_source(cr, brush);
    cairo_paint(cr);
    cairo_pattern_destroy(brush);
    cairo_destroy(cr);
    cairo_surface_flush(tile);
    std::multiset<winsys::Color> colours;
    const unsigned char* data = cairo_image_surface_get_data(tile);
    const int stride = cairo_image_surface_get_stride(tile);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x)
        colours.insert(reinterpret_cast<const std::uint32_t*>(data + y * stride)[x] & 0xFFFFFF);
    cairo_surface_destroy(tile);
    return colours;
  };
  // Pair 1 (colours 0 and 1), densities 1 and 24 of 25.
  auto c = shown(128 + 24);
  // Of 64 pixels, 2 and 61 are white, which matches 64 × 1/25 and 64 × 24/25 cut to whole pixels.
  EXPECT_EQ(c.count(kFixedWhite), 2U);
  EXPECT_EQ(c.count(kFixedBlack), 62U);
  c = shown(128 + 24 + 23);
  EXPECT_EQ(c.count(kFixedWhite), 61U);
  // Pair 26 is (1, 1): all white; pair 27 (1, 2) mixes white and red.
  c = shown(128 + 24 * 26 + 12);
  EXPECT_EQ(c.count(kFixedWhite), 64U);
  c = shown(128 + 24 * 27 + 12);
  // Density 13 of 25 gives 64 × 13/25 = 33.28, so 33 pixels are red.
  EXPECT_EQ(c.count(winsys::rgb(255, 0, 0)), 33U);
  EXPECT_EQ(c.count(kFixedWhite), 31U);
}

}  // namespace
}  // namespace trevan
