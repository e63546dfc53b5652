// The items of the picture area under the pointer: a hover collects them
// into the hit table and shows their texts in the strip; button 1 returns
// the text of one (or, in print-pick mode, hands it to "PICT-PRINT"),
// button 2 steps through them, highlighting each and writing its text at
// the pointer.
//
// The hit table holds one entry per item under the pointer, keyed by the
// item's key, with the Select item (the hit's first name), the segment and
// the item's name as data. A hover frees the table it made before, so that
// hovering never leaves word memory behind.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "frame/callout/invokr.h"
#include "graphics/core/characters.h"
#include "graphics/core/devices.h"
#include "graphics/core/devwindows.h"
#include "graphics/core/input.h"
#include "graphics/core/transform.h"
#include "graphics/drivers/screen/screen_tools.h"
#include "picture/buttons/buttons.h"
#include "picture/colours/colours.h"
#include "picture/devices/windows.h"
#include "picture/keyed_table/keyed_table.h"
#include "picture/menu_draw/menu_draw.h"
#include "picture/menu_loop/menu_loop.h"

namespace trevan {

namespace {

// The aperture of a hover, in metres.
constexpr float kHoverAperture = 0.003F;
// Characters of an item's text written at the pointer.
constexpr int kPointerTextLength = 20;
// Width of the software characters of that text, in millimetres.
constexpr float kPointerTextWidth = 2.5F;
// Shift in the modifier bits of an event.
constexpr int kShiftBit = 1;

// One entry of the hit table.
struct Hit {
  int key = 0;         // the item's key
  int selectItem = 0;  // its Select item
  int segment = 0;     // the segment that draws it
};

// The entries of the hit table in key order.
std::vector<Hit> hitsInKeyOrder() {
  std::vector<Hit> hits;
  const int table = menuLoop().hitTable;
  if (table == 0) return hits;
  std::array<std::int32_t, 1> key{};
  std::array<std::int32_t, 3> data{};
  int seq = 0;
  int found = 0;
  for (KEYFST(table, key, seq, data, found); found == 1; KEYNXT(table, key, seq, data, found))
    hits.push_back(Hit{key[0], data[0], data[1]});
  return hits;
}

// The hover text: each item's text after one blank, cut at 80; a text
// replaces the whole when it is still empty or full to its end.
PaddedText hoverText(const std::vector<Hit>& hits) {
  PaddedText hover(kHoverTextLength);
  for (const Hit& h : hits) {
    PaddedText text(kHoverTextLength);
    itemText(h.key, text);
    const std::size_t used = hover.used();
    if (used == 0 || used > kHoverTextLength - 2) {
      hover.assign(text.view());
    } else {
      hover.put(used + 1, text.trimmed());
    }
  }
  return hover;
}

// The hit of a pick in the picture area with button `button` and cycle
// count `n`: among the items of the Select items that take part, the first
// at which the count of hits reaches n (button 1; n = 0 the first) or
// passes n (button 2). Null when there is none.
const Hit* chooseHit(const std::vector<Hit>& hits, int button, int n) {
  const SelectItems& items = selectItems();
  const int wanted = button == 1 ? std::max(n, 1) : n + 1;
  int count = 0;
  for (int k = 1; k <= items.count; ++k) {
    if (items.at(k).flag == 0 && menuLoop().printPick != 1) continue;
    for (const Hit& h : hits) {
      if (h.selectItem != k) continue;
      if (++count == wanted) return &h;
    }
  }
  return nullptr;
}

// Un-highlights the item highlighted before and highlights `hit`.
void highlightOnly(const Hit& hit) {
  MenuLoopState& s = menuLoop();
  if (s.highlighted == 1) unhighlightItem(s.highlightedItem);
  highlightItem(hit.key);
  s.highlighted = 1;
  s.highlightedItem = hit.key;
  s.highlightedSegment = hit.segment;
}

// Writes the first 20 characters of `text` at the pointer in the picture
// area, in colour `colour`, as picture segment 1.
void writeAtPointer(const PaddedText& text, int colour) {
  const MenuLoopState& s = menuLoop();
  SELDWI(kPictureAreaWindow);
  BGNPIC(kHoverSegment);
  BGNTRN();
  IDEN();
  COLUSE(colour);
  MNUCSZ(kPointerTextWidth);
  LINE(s.eventReals[0], s.eventReals[1], 0);
  const std::string_view shown = text.view().substr(0, kPointerTextLength);
  CHARC(literalText(trimBlanks(shown)));
  ENDTRN();
  ENDPIC();
}

}  // namespace

void menuHover() {
  MenuLoopState& s = menuLoop();
  KEYFRE(s.hitTable);
  KEYNEW(s.hitTable, 1, 3, 1, 0);
  SELDWI(kPictureAreaWindow);
  float dw = 0, dh = 0, ds = 0, px = 0, py = 0;
  DWIEXT(dw, dh, ds, px, py);
  const float a = ds > 0 ? kHoverAperture / ds : 0.0F;
  const std::array<int, 2> setUp{5, 1};
  const std::array<float, 2> aperture{a, a};
  ECHTOL(kToolPick, setUp, 2, aperture, 2);
  std::array<int, kPickNames + 2> names{};
  int number = 0;
  const SelectItems& items = selectItems();
  samplePickAtEvent(true);
  for (SMPHIT(kToolPick, kPickNames, names, number); number > 0;
       NXTHIT(kPickNames, names, number)) {
    const int item = names[1];
    int key = 0;
    if (item < 1 || item > items.count || items.at(item).selected == 0) continue;
    if (!findItem(names[0], names[2], key)) continue;
    const std::array<std::int32_t, 1> k{key};
    const std::array<std::int32_t, 3> data{item, names[0], names[2]};
    int status = 0;
    KEYINS(s.hitTable, k, data, status);
  }
  samplePickAtEvent(false);
  const PaddedText hover = hoverText(hitsInKeyOrder());
  if (hover.used() == 0) MNUHOV(" ", 1);
  else MNUHOV(hover.view(), static_cast<int>(hover.used()));
}

MenuStep pictureAreaPick(int button, PaddedText& line, int& status) {
  MenuLoopState& s = menuLoop();
  const std::vector<Hit> hits = hitsInKeyOrder();
  const Hit* chosen = chooseHit(hits, button, s.cycle);
  if (chosen == nullptr && button == 2 && s.cycle > 0) {
    // Past the last item under the pointer: the cycle starts again.
    s.cycle = 0;
    chosen = chooseHit(hits, button, s.cycle);
  }
  if (chosen == nullptr) return MenuStep::Strip;
  itemText(chosen->key, line);
  if (s.printPick == 1 && button == 1) {
    int word = selectItems().at(chosen->selectItem).word;
    int mode = (s.event[2] & kShiftBit) != 0 ? 2 : 1;
    CALLC3("PICT-PRINT", line, word, mode);
    return MenuStep::Strip;
  }
  highlightOnly(*chosen);
  if (button == 2) {
    ++s.cycle;
    ItemRecord record;
    readItemRecord(chosen->key, record);
    writeAtPointer(line, record.colour);
    return MenuStep::Strip;
  }
  status = 1;
  return MenuStep::Exit;
}

}  // namespace trevan
