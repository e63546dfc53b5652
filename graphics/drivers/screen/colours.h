// Colours of the window-screen and printer drivers: the colour table of
// indices 0-256 with the three fixed background colours, the colour scheme
// and the default colours, the colour-table order, and the pattern brushes
// of device pattern fills.
//
// A device has one table for its whole life. Entries hold RGB values: with
// a palette (a display of at least 3 colours whose open asked for one) an
// entry is the palette entry of its index, without one the nearest colour
// the display shows, which on the RGB surfaces every window draws on is the
// colour itself. Either way the value becomes a cairo colour only when it is
// drawn. Index -1 is black, -2 white and -3 light grey; they serve windows
// whose background is not one of the table's colours.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "platform/winsys.h"

typedef struct _cairo_pattern cairo_pattern_t;

namespace trevan {

// Entries of a driver's colour table: indices 0 to 256.
inline constexpr int kColourTableSize = 257;
// The fixed colours of background indices -1, -2 and -3.
inline constexpr winsys::Color kFixedBlack = winsys::rgb(0, 0, 0);
inline constexpr winsys::Color kFixedWhite = winsys::rgb(255, 255, 255);
inline constexpr winsys::Color kFixedGrey = winsys::rgb(192, 192, 192);

// The colours entries 2 to 19 get at open on a colour device, in order.
inline constexpr std::array<winsys::Color, 18> kDefaultColours = {
    winsys::rgb(255, 0, 0),     winsys::rgb(0, 255, 0),     winsys::rgb(0, 0, 255),
    winsys::rgb(0, 255, 255),   winsys::rgb(255, 0, 255),   winsys::rgb(255, 255, 0),
    winsys::rgb(219, 147, 112), winsys::rgb(35, 107, 142),  winsys::rgb(255, 127, 0),
    winsys::rgb(219, 112, 219), winsys::rgb(204, 127, 50),  winsys::rgb(204, 50, 50),
    winsys::rgb(142, 35, 107),  winsys::rgb(165, 42, 42),   winsys::rgb(0, 0, 0),
    winsys::rgb(192, 192, 192), winsys::rgb(128, 128, 128), winsys::rgb(255, 255, 255),
};

// A driver's colour table.
struct DriverColourTable {
  std::array<winsys::Color, kColourTableSize> entries{};  // colour of index 0-256
  int maxIndex = 1;         // highest index in use: the device's colours less one
  bool darkScheme = true;   // colour 0 black and 1 white; else 0 white and 1 black
  bool palette = false;     // entries are palette entries (a palette was made at open)
};

// The number of colours of a device of `bitsPerPixel` bits (capped at 8).
int colourCount(int bitsPerPixel);
// Sets up a table for a device of `colours` colours: the scheme's colours 0
// and 1, every other entry black.
void startColourTable(DriverColourTable& table, int colours, bool darkScheme, bool palette);
// Gives entries 2 to at most 1 + `count` the default colours, as far as the
// maximum index allows (a device of 2 colours gets none).
void setDefaultColours(DriverColourTable& table, int count);
// Sets entries from `first` on from RGB triples (each part cut to 0-255);
// ignored on a device of 2 colours or when `first` is outside 0..maxIndex;
// entries past the maximum are dropped. Returns whether anything changed.
bool setColourEntries(DriverColourTable& table, int first, std::span<const std::int32_t> triples);
// The colour of index `index`: 0-256 from the table, -1 to -3 the fixed
// colours; any other index gives entry 1.
winsys::Color colourOf(const DriverColourTable& table, int index);
// A colour index of an order: itself within 0..maxIndex, else 1.
int foldColourIndex(const DriverColourTable& table, int index);

// The highest pattern number a device of `maxIndex` takes: 127 plus 24
// patterns for each pair of its first min(maxIndex, 26) colours.
int highestPatternNumber(int maxIndex);
// The brush of pattern number `pattern` (128 up to highestPatternNumber):
// an 8 x 8 ordered dither of the pair's second colour over its first, in 24
// densities, repeating from the pixel grid's origin. The caller destroys it.
cairo_pattern_t* makePatternBrush(const DriverColourTable& table, int pattern);

}  // namespace trevan
