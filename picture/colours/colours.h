// Named colours and the colour-code table of the picture library.
//
// The picture library draws with colour codes, not device colours: code k
// names the k-th named colour, a hue at one of three lightness levels or a
// grey. The named colours are defined once (COLNAM); each picture device
// then gets a table that maps colour codes to its own colour indices, built
// when the device is opened and filled as colours are used, so that a
// device with few colours still shows the nearest shade of a hue. Codes
// (k - 1) / 3 * 3 + 1 to + 3 form one hue group.
//
// The menu uses code 21 (black) for text and backgrounds, 22 for shade
// edges and dimmed text, 23 for button faces and 24 for light edges.
#pragma once

#include <array>
#include <string_view>

#include "frame/text/padded_text.h"

namespace trevan {

// Named colours a table holds at most.
inline constexpr int kMaxNamedColours = 100;
// Colour codes a colour-code table maps (codes 1 to 127).
inline constexpr int kColourCodes = 127;
// Characters of a colour's name.
inline constexpr int kColourNameWidth = 16;
// Colour model of hue, lightness and saturation.
inline constexpr int kHlsModel = 1;

// One named colour.
struct NamedColour {
  int model = 0;                      // 1 = hue, lightness, saturation
  std::array<float, 3> components{};  // hue (degrees), lightness, saturation (0..1)
  PaddedText name{kColourNameWidth};  // the colour's name, blank-padded
  int shade = 0;                      // lightness level 1-3; 0 white, black; -1 middlegray
};

// The named colours of the picture library.
struct NamedColourTable {
  int count = 0;                                        // colours defined (highest index used)
  std::array<NamedColour, kMaxNamedColours> colours{};  // colour k at [k - 1]
};

// The named colours.
NamedColourTable& namedColourTable();
// Empties the named colours. For tests.
void resetNamedColoursForTests();

// Every colour code unassigned (-1).
constexpr std::array<int, kColourCodes> unassignedColourCodes() {
  std::array<int, kColourCodes> a{};
  for (int& v : a) v = -1;
  return a;
}

// The colour codes of the current picture device mapped to its device colours.
struct ColourCodeTable {
  std::array<int, kColourCodes> deviceColour = unassignedColourCodes();  // code k at [k - 1]
  int lastAllocated = 1;                    // allocation counter: last device colour handed out
  std::array<int, 2> extraIndices{16, 17};  // device colours of the library's own blue and green
};

// The colour-code table of the current picture device.
ColourCodeTable& colourCodeTable();
// Puts the colour-code table back to unassigned codes. For tests.
void resetColourCodeTableForTests();

// Stores a named colour under `index` and advances it: index 0 restarts the
// table at 1, -1 takes the next free entry; an index above 100 (or below -1)
// is ignored and left as it is. The name is cut or blank-padded to 16.
void COLDEF(int& index, int model, float c1, float c2, float c3, std::string_view name, int shade);
// Defines the library's 24 named colours: six hues at three lightness
// levels (codes 1-18), white, middlegray, black and three greys (19-24).
void COLNAM();

// Builds the colour-code table of the current device for a device of slot
// `kind` (1-8); with `flag` 1 (and a kind other than 8) also defines the
// device colours of the named colours above 7 and the two extra colours.
// Another kind stops the program as a system error of ICLTAB.
void ICLTAB(int flag, int kind);
// Makes the device colour of colour `code` the current colour, allocating
// and defining one when the code has none yet. Code 21 (black) is colour 0.
// A code outside 1-127 changes nothing.
void COLUSE(int code);
// The device colour of colour `code` without allocating one: for a code
// without one the last allocated colour while the device has colours left,
// else the colour its hue group borrows. A code outside 1-127 leaves
// `deviceColour` as it is.
void COLGET(int code, int& deviceColour);
// Sets colour-table entry i1 to the library's blue and i2 to its green.
void TWOCOL(int i1, int i2);

}  // namespace trevan
