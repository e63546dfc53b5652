// Named colours and the colour-code table: their owners, the definition of
// one named colour and the library's fixed set of 24.
#include "picture/colours/colours.h"

#include <algorithm>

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

}  // namespace trevan
