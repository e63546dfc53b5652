// Named colours and the colour-code table: their owners, the definition of
// one named colour and the library's fixed set of 24, the table of a newly
// opened device and the allocation of device colours as codes are used.
#include "picture/colours/colours.h"

#include <algorithm>
#include <span>

#include "frame/messages/notixa.h"
#include "graphics/core/colour.h"
#include "picture/devices/devices.h"

namespace trevan {
namespace {

// One hue of the named colours: three codes at lightness 0.3, 0.5 and 0.7.
struct Hue {
  std::string_view name;
  float degrees;
};

constexpr std::array<Hue, 6> kHues{{
    {"VIOLET", 310.0F},
    {"BLUE", 200.0F},
    {"GREEN", 120.0F},
    {"YELLOW", 60.0F},
    {"ORANGE", 30.0F},
    {"RED", 0.0F},
}};

constexpr std::array<float, 3> kHueLightness{0.3F, 0.5F, 0.7F};
constexpr std::array<float, 3> kGreyLightness{0.5F, 0.75F, 0.94F};

// Colour code of black, which COLUSE always shows as device colour 0.
constexpr int kBlackCode = 21;
// Device colour of code k on a window screen: 17 + k.
constexpr int kScreenColourBase = 17;
// Device colours of codes 1 to 18 on a 16-colour device (slot kind 7).
constexpr std::array<int, 18> kSixteenColourCodes{4, 4, 4, 4, 4, 4, 8, 3, 9,
                                                  7, 7, 7, 10, 11, 12, 13, 2, 14};
// Device colours up to this one are the device's own and never redefined.
constexpr int kFixedDeviceColours = 7;

// The library's own blue and green (red, green, blue).
constexpr std::array<float, 3> kLibraryBlue{0.048F, 0.254F, 0.603F};
constexpr std::array<float, 3> kLibraryGreen{0.273F, 0.605F, 0.137F};

// Whether `code` names an entry of the colour-code table.
bool validCode(int code) { return code >= 1 && code <= kColourCodes; }

// The table entry of colour `code` (1-127).
int& deviceColourOf(int code) {
  return colourCodeTable().deviceColour[static_cast<std::size_t>(code - 1)];
}

// The colour count of the current picture device; 0 when none is current.
int currentColourCount() {
  const PictureDeviceSlots& s = pictureDeviceSlots();
  if (s.current < 1 || s.current > kPictureDeviceSlots) return 0;
  return s.slots[static_cast<std::size_t>(s.current - 1)].colourCount;
}

// Sets colour-table entry `index` to hue, lightness and saturation.
void defineHls(int index, const std::array<float, 3>& hls) {
  COTHLS(index, std::span(&hls[0], 1), std::span(&hls[1], 1), std::span(&hls[2], 1), 1);
}

// Defines device colour `index` as the named colour `code` (black for a
// code without a named colour).
void defineFromNamedColour(int index, int code) {
  std::array<float, 3> hls{};
  if (code >= 1 && code <= kMaxNamedColours)
    hls = namedColourTable().colours[static_cast<std::size_t>(code - 1)].components;
  defineHls(index, hls);
}

// Sets colour-table entry `index` to red, green and blue.
void defineRgb(int index, const std::array<float, 3>& rgb) {
  COTRGB(index, std::span(&rgb[0], 1), std::span(&rgb[1], 1), std::span(&rgb[2], 1), 1);
}

// The device colour a code without one borrows when the device has no
// colour left: that of the first assigned code of its hue group, else the
// device's colour count.
int hueGroupColour(int code) {
  const int first = (code - 1) / 3 * 3 + 1;
  for (int k = first; k < first + 3 && k <= kColourCodes; ++k)
    if (deviceColourOf(k) >= 0) return deviceColourOf(k);
  return currentColourCount();
}

// Assigns the codes of the named colours for slot `kind`; false for an unknown kind.
bool assignCodes(int kind) {
  ColourCodeTable& t = colourCodeTable();
  const int named = std::min(namedColourTable().count, kColourCodes);
  switch (kind) {
    case 1:
      t.deviceColour = unassignedColourCodes();
      t.lastAllocated = 1;
      return true;
    case 2:
    case 3:
    case 8:
      // Further codes are allocated after the last named colour's device colour.
      t.deviceColour = unassignedColourCodes();
      for (int k = 1; k <= named; ++k) deviceColourOf(k) = kScreenColourBase + k;
      t.lastAllocated = kScreenColourBase + named;
      return true;
    case 4:
    case 5:
      // One colour for everything named; codes beyond them forget what
      // another device gave them, as on every kind that rebuilds the table.
      t.deviceColour = unassignedColourCodes();
      for (int k = 1; k <= named; ++k) deviceColourOf(k) = kind == 4 ? 1 : 0;
      t.lastAllocated = 1;
      return true;
    case 6:
      return true;
    case 7:
      for (int k = 1; k <= static_cast<int>(kSixteenColourCodes.size()); ++k)
        deviceColourOf(k) = kSixteenColourCodes[static_cast<std::size_t>(k - 1)];
      return true;
    default:
      return false;
  }
}

}  // namespace

NamedColourTable& namedColourTable() {
  static NamedColourTable t;
  return t;
}

void resetNamedColoursForTests() { namedColourTable() = NamedColourTable{}; }

ColourCodeTable& colourCodeTable() {
  static ColourCodeTable t;
  return t;
}

void resetColourCodeTableForTests() { colourCodeTable() = ColourCodeTable{}; }

void COLDEF(int& index, int model, float c1, float c2, float c3, std::string_view name, int shade) {
  NamedColourTable& t = namedColourTable();
  int i = index;
  if (i == 0) {
    t.count = 1;
    i = 1;
  } else if (i == -1) {
    i = t.count + 1;
  }
  if (i < 1 || i > kMaxNamedColours) return;
  t.count = std::max(t.count, i);
  NamedColour& c = t.colours[static_cast<std::size_t>(i - 1)];
  c.model = model;
  c.components = {c1, c2, c3};
  c.name.assign(name);
  c.shade = shade;
  index = i + 1;
}

void COLNAM() {
  int i = 0;  // restarts the table at 1
  for (const Hue& h : kHues)
    for (int level = 1; level <= 3; ++level)
      COLDEF(i, kHlsModel, h.degrees, kHueLightness[static_cast<std::size_t>(level - 1)], 1.0F,
             h.name, level);
  COLDEF(i, kHlsModel, 0.0F, 1.0F, 0.0F, "WHITE", 0);
  COLDEF(i, kHlsModel, 0.0F, 0.4F, 0.5F, "middlegray", -1);
  COLDEF(i, kHlsModel, 0.0F, 0.0F, 0.0F, "BLACK", 0);
  for (int level = 1; level <= 3; ++level)
    COLDEF(i, kHlsModel, 0.0F, kGreyLightness[static_cast<std::size_t>(level - 1)], 0.0F, "GRAY",
           level);
}

void ICLTAB(int flag, int kind) {
  ColourCodeTable& t = colourCodeTable();
  t.extraIndices = {16, 17};
  if (!assignCodes(kind)) SYSERR("ICLTAB");
  if (kind == 8 || flag == 0) return;
  const int named = std::min(namedColourTable().count, kColourCodes);
  for (int k = 1; k <= named; ++k)
    if (deviceColourOf(k) > kFixedDeviceColours) defineFromNamedColour(deviceColourOf(k), k);
  if (kind == 4 || kind == 5) {
    for (int index : t.extraIndices) defineHls(index, {0.0F, 0.0F, 0.0F});
  } else {
    TWOCOL(t.extraIndices[0], t.extraIndices[1]);
  }
}

void COLUSE(int code) {
  if (!validCode(code)) return;
  ColourCodeTable& t = colourCodeTable();
  int colour = 0;
  if (code == kBlackCode) {
    colour = 0;
  } else if (deviceColourOf(code) >= 0) {
    colour = deviceColourOf(code);
  } else if (t.lastAllocated < currentColourCount()) {
    colour = ++t.lastAllocated;
    defineFromNamedColour(colour, code);
    deviceColourOf(code) = colour;
  } else {
    colour = hueGroupColour(code);
  }
  COTIND(colour);
}

void COLGET(int code, int& deviceColour) {
  if (!validCode(code)) return;
  const ColourCodeTable& t = colourCodeTable();
  if (deviceColourOf(code) >= 0)
    deviceColour = deviceColourOf(code);
  else if (t.lastAllocated < currentColourCount())
    deviceColour = t.lastAllocated;
  else
    deviceColour = hueGroupColour(code);
}

void TWOCOL(int i1, int i2) {
  defineRgb(i1, kLibraryBlue);
  defineRgb(i2, kLibraryGreen);
}

}  // namespace trevan
