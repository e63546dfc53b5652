// The colour state and the colour routines.
#include "graphics/core/colour.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "graphics/core/entry.h"
#include "graphics/core/errors.h"
#include "graphics/core/numeric.h"
#include "graphics/core/protocol.h"

namespace trevan {

namespace {

// Value reported for a component out of range.
constexpr int kBadComponent = -9999;

// The standard colours in table order: red, green, blue.
constexpr std::array<std::array<int, 3>, 9> kStandardColourTable{{
    {0, 0, 0},        // black
    {255, 255, 255},  // white
    {255, 0, 255},    // magenta
    {0, 0, 255},      // blue
    {0, 255, 0},      // green
    {255, 255, 0},    // yellow
    {255, 127, 0},    // orange
    {255, 0, 0},      // red
    {0, 255, 255},    // cyan
}};

// The code of the standard colour at `position` of the table.
constexpr int standardCode(int position) { return position == 0 ? 100 : 10 * position - 10; }

// Whether the current device has a colour table.
bool deviceHasColourTable() {
  // With no current device this answers true, so colour orders take the colour-table form;
  // otherwise bit 0 of the device flags decides, and NITDEV sets that bit for device code 1.
  return !hasCurrentDevice() || (deviceTable().current().flags & 1) != 0;
}

// Sends the colour-table order for the `triples` of the entries from index `first`,
// also when recording would keep orders from the device.
void sendColourEntries(int first, std::span<const std::uint32_t> triples) {
  // Room for the first index plus 39 triples (118 words), but only 1 + 3 × the triples given are
  // passed on, so a short last chunk sends no trailing zeros.
  std::array<std::uint32_t, 1 + 3 * kColourEntriesPerOrder> words{};
  words[0] = static_cast<std::uint32_t>(first);
  std::copy(triples.begin(), triples.end(), words.begin() + 1);
  DeviceTable& dt = deviceTable();
  // The flag is saved, forced on for the one order and put back, so the entries reach the device
  // even while recording keeps other orders from it, and the caller sees the flag unchanged
  // afterwards.
  const bool send = dt.sendToDevice;
  dt.sendToDevice = true;
  ORDDAT(11, 1, words, 1 + static_cast<int>(triples.size()));
  dt.sendToDevice = send;
}

}  // namespace

ColourState& colourState() {
  static ColourState s;
  return s;
}

void resetColourStateForTests() { colourState() = ColourState{}; }

// Truncates rather than rounds: 0.5 gives 127.5 and so 127, while 1.0 gives 255.
int componentByte(float c) { return truncateToInt(c * 255.0F); }

void COTIND(int index) {
  constexpr PublicRoutine kThis = publicRoutine("COTIND");
  if (!ENTCHK(kThis.number, kThis.requirement)) return;
  index = checkArgument(1, index, 0, kMaxColourIndex);
  if (deviceHasColourTable()) {
    const std::array<std::uint32_t, 1> word{static_cast<std::uint32_t>(index)};
    ORDDAT(11, 0, word, 1);
  } else {
    // The slot keeps codes only for indices 0-7, so a higher index on such a device uses index 1's
    // code and is stored as 1 below.
    if (index > 7) index = 1;
    ORDFUN(8, 3, static_cast<std::uint32_t>(deviceTable().current().standardColours[index]));
  }
  colourState().currentIndex = index;
}

void COTRGB(int first, std::span<const float> red, std::span<const float> green,
            std::span<const float> blue, int n) {
  constexpr PublicRoutine kThis = publicRoutine("COTRGB");
  if (!ENTCHK(kThis.number, kThis.requirement)) return;
  // COTRGB and COTHLS differ only in the model passed; COTSET does all the checking and sending.
  COTSET(first, red, green, blue, n, ColourModel::Rgb);
}

void COTHLS(int first, std::span<const float> hue, std::span<const float> lightness,
            std::span<const float> saturation, int n) {
  constexpr PublicRoutine kThis = publicRoutine("COTHLS");
  if (!ENTCHK(kThis.number, kThis.requirement)) return;
  COTSET(first, hue, lightness, saturation, n, ColourModel::Hls);
}

void COTSET(int first, std::span<const float> u, std::span<const float> v,
            std::span<const float> w, int n, ColourModel model) {
  first = checkArgument(1, first, 0, kMaxColourIndex);
  // N may not reach past the highest index, nor past the arrays given.
  const int given = static_cast<int>(std::min({u.size(), v.size(), w.size()}));
  // The upper bound is the smaller of 32767 - first and the shortest array, so first = 32767
  // leaves no legal N, and arrays of two make N = 3 fail.
  n = checkArgument(5, n, 1, std::min(kMaxColourIndex - first, given));
  const bool table = deviceHasColourTable();
  ErrorBlock& eb = errorBlock();
  std::array<std::uint32_t, 3 * kColourEntriesPerOrder> triples{};
  int used = 0;
  int chunkFirst = first;
  for (int k = 0; k < n; ++k) {
    float a = u[k];
    float b = v[k];
    float c = w[k];
    // The argument number is set before each check so a report names the component at fault;
    // lightness or green (3) and saturation or blue (4) are checked before the first component
    // (2), whose limit is 360 for hue.
    eb.argument = 3;
    COLCHK(b, 0.0F, 1.0F);
    eb.argument = 4;
    COLCHK(c, 0.0F, 1.0F);
    eb.argument = 2;
    COLCHK(a, 0.0F, model == ColourModel::Hls ? 360.0F : 1.0F);
    if (model == ColourModel::Hls) HLSRGB(a, b, c);
    const int index = first + k;
    // Without a colour table only indices 0-7 keep anything, as a standard-colour code, and
    // nothing is sent: (1, 0.5, 0) gives bytes 255, 127, 0 and so orange, code 50.
    if (!table) {
      if (index <= 7)
        deviceTable().current().standardColours[index] =
            STDCOL(componentByte(a), componentByte(b), componentByte(c));
      continue;
    }
    // Triples build up until 39 entries (117 words) or the last entry, and then go out as one
    // order; chunkFirst then moves to the next index. For first = 5, n = 100, orders start at 5
    // (39), 44 (39) and 83 (22).
    for (float x : {a, b, c}) triples[used++] = static_cast<std::uint32_t>(componentByte(x));
    if (used == 3 * kColourEntriesPerOrder || k == n - 1) {
      sendColourEntries(chunkFirst, std::span(triples).first(used));
      used = 0;
      chunkFirst = index + 1;
    }
  }
}

void COLCHK(float value, float low, float high) {
  // Written as a negated range test so that a NaN, which fails every comparison, is reported too.
  if (!(value >= low && value <= high)) ERRHND(kErrArgumentRange, kBadComponent);
}

void HLSRGB(float& h, float& l, float& s) {
  const float m2 = l <= 0.5F ? l * (1 + s) : l + s - l * s;
  const float m1 = 2 * l - m2;
  // Saturation near zero is grey: all three channels take the lightness, so l = 0.4 gives bytes
  // 102, 102, 102.
  if (s < 1e-8F) {
    h = l;
    s = l;
    return;
  }
  // Red is read 120 degrees ahead of the hue and blue 120 behind; h = 0, l = 0.5, s = 1 gives m2 =
  // 1, m1 = 0 and so red 1, green 0, blue 0.
  const float red = HLSVAL(m1, m2, h + 120);
  const float green = HLSVAL(m1, m2, h);
  const float blue = HLSVAL(m1, m2, h - 120);
  h = red;
  l = green;
  s = blue;
}

float HLSVAL(float m1, float m2, float h) {
  // One wrap each way, so hues from -360 to 720 land in 0-360: 420 becomes 60, and -90 becomes
  // 270.
  if (h > 360) h -= 360;
  if (h < 0) h += 360;
  // The channel ramps from m1 up to m2 over 0-60, holds m2 to 180, ramps back down over 180-240
  // and stays at m1 after; HLSVAL(0, 1, 210) gives (240 - 210) / 60 = 0.5.
  if (h < 60) return m1 + (m2 - m1) * h / 60;
  if (h < 180) return m2;
  if (h < 240) return m1 + (m2 - m1) * (240 - h) / 60;
  return m1;
}

int STDCOL(int r, int g, int b) {
  // Red and blue snap to 0 or 255 at 128 and green to 0, 127 or 255 at 64 and 192, so the result
  // can match a table entry exactly: (128, 64, 0) snaps to (255, 127, 0), orange.
  const int rs = r >= 128 ? 255 : 0;
  const int gs = g < 64 ? 0 : (g < 192 ? 127 : 255);
  const int bs = b >= 128 ? 255 : 0;
  for (int pos = 0; pos < static_cast<int>(kStandardColourTable.size()); ++pos)
    if (kStandardColourTable[pos] == std::array<int, 3>{rs, gs, bs}) return standardCode(pos);
  return 0;
}

}  // namespace trevan
