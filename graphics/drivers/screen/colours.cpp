// The drivers' colour table, default colours and pattern brushes.
#include "graphics/drivers/screen/colours.h"

#include <cairo.h>

#include <algorithm>

namespace trevan {

namespace {

// The 8 x 8 ordered-dither thresholds (0-63): a pixel shows the second
// colour of a pattern when its threshold lies below the pattern's density.
constexpr std::array<std::array<int, 8>, 8> kDither = {{
    {0, 32, 8, 40, 2, 34, 10, 42},
    {48, 16, 56, 24, 50, 18, 58, 26},
    {12, 44, 4, 36, 14, 46, 6, 38},
    {60, 28, 52, 20, 62, 30, 54, 22},
    {3, 35, 11, 43, 1, 33, 9, 41},
    {51, 19, 59, 27, 49, 17, 57, 25},
    {15, 47, 7, 39, 13, 45, 5, 37},
    {63, 31, 55, 23, 61, 29, 53, 21},
}};

// Patterns per colour pair.
constexpr int kPatternsPerPair = 24;

// The colours a pattern brush mixes: the lesser of the maximum index and 26.
int patternColours(int maxIndex) { return std::clamp(maxIndex, 0, 26); }

}  // namespace

// Bits per pixel are clamped to 1..8, so 1 bit gives 2 colours and 24 bits give 256, the same as
// 8.
int colourCount(int bitsPerPixel) { return 1 << std::clamp(bitsPerPixel, 1, 8); }

// Every entry starts black. Index 0 is the background and index 1 the foreground, swapped by the
// dark scheme; 16 colours give maxIndex 15.
void startColourTable(DriverColourTable& table, int colours, bool darkScheme, bool palette) {
  table.entries.fill(kFixedBlack);
  table.maxIndex = std::clamp(colours - 1, 1, kColourTableSize - 1);
  table.darkScheme = darkScheme;
  table.palette = palette;
  table.entries[0] = darkScheme ? kFixedBlack : kFixedWhite;
  table.entries[1] = darkScheme ? kFixedWhite : kFixedBlack;
}

void setDefaultColours(DriverColourTable& table, int count) {
  // Defaults fill from index 2, so the count is capped at maxIndex - 1 to keep the last one at
  // maxIndex or below.
  const int n = std::min({count, table.maxIndex - 1, static_cast<int>(kDefaultColours.size())});
  for (int i = 0; i < n; ++i) table.entries[static_cast<std::size_t>(i) + 2] = kDefaultColours[i];
}

bool setColourEntries(DriverColourTable& table, int first,
                      std::span<const std::int32_t> triples) {
  // A two-colour table, or a first index outside 0..maxIndex, takes no entries.
  if (table.maxIndex <= 1 || first < 0 || first > table.maxIndex) return false;
  const auto part = [](std::int32_t v) { return std::clamp<std::int32_t>(v, 0, 255); };
  bool changed = false;
  // Triples go to consecutive indices from `first` and stop past maxIndex. A trailing partial
  // triple is ignored, so fewer than three values leave `changed` false.
  for (std::size_t k = 0; k + 2 < triples.size(); k += 3) {
    const int index = first + static_cast<int>(k / 3);
    if (index > table.maxIndex) break;
    table.entries[static_cast<std::size_t>(index)] =
        winsys::rgb(part(triples[k]), part(triples[k + 1]), part(triples[k + 2]));
    changed = true;
  }
  return changed;
}

winsys::Color colourOf(const DriverColourTable& table, int index) {
  // Indices inside the array are read directly, even above maxIndex. Indices -1 to -3 name fixed
  // colours, and any other value gives the foreground.
  if (index >= 0 && index < kColourTableSize) return table.entries[static_cast<std::size_t>(index)];
  switch (index) {
    case -1: return kFixedBlack;
    case -2: return kFixedWhite;
    case -3: return kFixedGrey;
    default: return table.entries[1];
  }
}

int foldColourIndex(const DriverColourTable& table, int index) {
  return (index < 0 || index > table.maxIndex) ? 1 : index;
}

int highestPatternNumber(int maxIndex) {
  const int d = patternColours(maxIndex);
  // There are d(d+1)/2 pairs i <= j, with 24 patterns each, numbered from 128. maxIndex 15 gives
  // 120 pairs, 2880 patterns, and 3007 as the last.
  return 127 + d * (d + 1) / 2 * kPatternsPerPair;
}

cairo_pattern_t* makePatternBrush(const DriverColourTable& table, int pattern) {
  // Pattern 128 + k: pair k / 24 of the pairs (i, j), i <= j, of the first
  // colours, taken row by row; density k mod 24 + 1 of 25.
  const int k = std::max(0, pattern - 128);
  int pair = k / kPatternsPerPair;
  // Density k mod 24 = 0 gives 64/25 = 2 of 64 pixels in the second colour; 23 gives 61.
  const int density = (k % kPatternsPerPair + 1) * 64 / (kPatternsPerPair + 1);
  const int d = std::max(1, patternColours(table.maxIndex));
  int first = 0;
  // Row `first` holds d - first pairs. With d = 3, pair 4 skips row 0's three pairs and lands on
  // (1, 2).
  while (first < d - 1 && pair >= d - first) {
    pair -= d - first;
    ++first;
  }
  const int second = std::min(first + pair, d - 1);
  const winsys::Color under = colourOf(table, first);
  const winsys::Color over = colourOf(table, second);
  cairo_surface_t* cell = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 8, 8);
  // Direct writes to the cell's data must sit between this flush and mark_dirty for cairo to see
  // them.
  cairo_surface_flush(cell);
  unsigned char* data = cairo_image_surface_get_data(cell);
  const int stride = cairo_image_surface_get_stride(cell);
  for (int y = 0; y < 8; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < 8; ++x) row[x] = kDither[y][x] < density ? over : under;
  }
  cairo_surface_mark_dirty(cell);
  cairo_pattern_t* brush = cairo_pattern_create_for_surface(cell);
  cairo_surface_destroy(cell);
  // The 8 x 8 cell tiles the fill, and nearest filtering keeps its pixels sharp when scaled.
  cairo_pattern_set_extend(brush, CAIRO_EXTEND_REPEAT);
  cairo_pattern_set_filter(brush, CAIRO_FILTER_NEAREST);
  return brush;
}

}  // namespace trevan
