// The list boxes of the picture menus.
//
// A list box shows up to ten of its entries (8 characters each) in a
// device window of its own, 7 plus its number, laid over the word list and
// created on first use with the panel face colour as its background. A
// closed box (state 2) is hidden and takes no input; a pick on it opens it
// (state 3), and a box waiting to be reopened (state 4) opens when the
// menu opens the waiting ones. In an open box each shown entry lies inside
// the names 4091, the box's number and the entry's number; a box of more
// than ten entries has a scroll bar: an arrow up (name 101) and down (102)
// scroll by one entry, the slider (100) follows the pointer.
#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "graphics/core/characters.h"
#include "graphics/core/devices.h"
#include "graphics/core/devwindows.h"
#include "graphics/core/protocol.h"
#include "graphics/core/segroutines.h"
#include "graphics/core/transform.h"
#include "picture/buttons/buttons.h"
#include "picture/colours/colours.h"
#include "picture/devices/devices.h"
#include "picture/devices/windows.h"
#include "picture/menu_draw/menu_draw.h"
#include "picture/pick_hooks/pick_hooks.h"

namespace trevan {

namespace {

// The window a list box lies over, and the main window holding both.
constexpr int kListBoxPlace = kWordListWindow;
constexpr int kMainWindow = 1;
// Options of a new device window (the background colour goes into the second).
constexpr std::array<int, 12> kListWindowOptions{1, 0, 10, 23, 6, 36, 10, 0, 0, 0, 0, 0};
// Segment purpose of list box n: 20 + n.
constexpr int kListPurposeBase = 20;
constexpr float kMenuCharacterWidth = 2.5F;
constexpr int kMenuPriority = 10;

// Whether `list` names a list box.
bool validList(int list) { return list >= 1 && list <= kListBoxes; }

// The number of entries of `box`.
int entryCount(const ListBox& box) { return static_cast<int>(box.entries.size()); }

// The highest first shown entry of `box`.
int lastFirst(const ListBox& box) { return std::max(1, entryCount(box) - (kListBoxShown - 1)); }

// Creates the device window of list box `list` over the word list.
void createListWindow(int list) {
  ListBox& box = listBoxes().at(list);
  if (box.window != 0) return;
  box.window = kRightPanelWindow + list;
  std::array<int, 12> options = kListWindowOptions;
  COLGET(pictureState().panel.face, options[1]);
  const std::array<std::string_view, 1> text{std::string_view("          ")};
  DEVOPT(options, static_cast<int>(options.size()), {}, 0, text, 1);
  NITDWI(box.window, 2, kMainWindow);
  const WindowExtent& e = pictureWindowTable().at(kListBoxPlace).extent;
  RSZDWI(box.window, std::max(e.xHigh - e.xLow, kLeastWindowSide),
         std::max(e.yHigh - e.yLow, kLeastWindowSide), 1);
  MOVDWI(box.window, e.xLow, e.yLow, 1, kCornerLowLow);
}

// Shows or hides list box `list`'s window, with its input.
void showListWindow(int list, int flag) {
  const ListBox& box = listBoxes().at(list);
  if (box.window == 0 || deviceTable().currentSlot < 1) return;
  VISDWI(box.window, flag);
  INPDWI(box.window, flag);
}

// Opens list box `list`: its window shown, taking input, and drawn.
void openListBox(int list) {
  createListWindow(list);
  listBoxes().at(list).state = kListBoxOpen;
  showListWindow(list, 1);
  drawListBox(list);
}

// The scroll bar of an open list box in a window dw wide and dh high.
void scrollBar(const ListBox& box, float dw, float dh, float px, float py) {
  const PanelColours& c = pictureState().panel;
  const float x1 = dw * 0.85F;
  const float arrow = dh / 12;
  BGNNAM(kListBoxUp);
  MNUBOX(x1, dw - px, dh - py, dh - arrow, 3, c.face, c.light, c.shade);
  COLUSE(c.text);
  LINE((x1 + dw) / 2, dh - arrow / 4, 0);
  LINE(x1 + (dw - x1) / 4, dh - 3 * arrow / 4, 1);
  LINE(dw - (dw - x1) / 4, dh - 3 * arrow / 4, 1);
  LINE((x1 + dw) / 2, dh - arrow / 4, 1);
  ENDNAM();
  BGNNAM(kListBoxDown);
  MNUBOX(x1, dw - px, arrow, py, 3, c.face, c.light, c.shade);
  COLUSE(c.text);
  LINE((x1 + dw) / 2, arrow / 4, 0);
  LINE(x1 + (dw - x1) / 4, 3 * arrow / 4, 1);
  LINE(dw - (dw - x1) / 4, 3 * arrow / 4, 1);
  LINE((x1 + dw) / 2, arrow / 4, 1);
  ENDNAM();
  // The slider's track between the arrows, its knob where the shown entries are.
  const float trackTop = dh - arrow;
  const float track = dh - 2 * arrow;
  const float n = static_cast<float>(entryCount(box));
  const float knobTop = trackTop - track * static_cast<float>(box.first - 1) / n;
  const float knob = track * static_cast<float>(kListBoxShown) / n;
  BGNNAM(kListBoxSlider);
  MNUBOX(x1, dw - px, trackTop, arrow, 4, c.face, c.light, c.shade);
  MNUBOX(x1, dw - px, knobTop, knobTop - knob, 3, c.face, c.light, c.shade);
  ENDNAM();
}

// The entry at which the slider puts the first shown entry for a pointer
// at height `y` of a window dh high.
int sliderFirst(const ListBox& box, float y, float dh) {
  const float arrow = dh / 12;
  const float track = dh - 2 * arrow;
  const float share = std::clamp((dh - arrow - y) / track, 0.0F, 1.0F);
  const int first = 1 + static_cast<int>(share * static_cast<float>(entryCount(box)));
  return std::clamp(first, 1, lastFirst(box));
}

}  // namespace

ListBoxes& listBoxes() {
  static ListBoxes boxes;
  return boxes;
}

void drawListBox(int list) {
  if (!validList(list)) return;
  ListBox& box = listBoxes().at(list);
  if (box.state != kListBoxOpen || box.window == 0) return;
  const int previous = deviceTable().currentSlot >= 1 ? deviceTable().current().currentWindow
                                                       : kPictureAreaWindow;
  SELBUF(pickState().panelBuffer);
  SELDWI(box.window);
  CLRDWI(box.window);
  const auto [dw, dh, ds, px, py] = windowAndViewportOfCurrentWindow();
  int segment = 0;
  MNUSEG(kListPurposeBase + list, segment);
  RETAIN(1);
  BGNPIC(segment);
  IDEN();
  MNUCSZ(kMenuCharacterWidth);
  SOFCHA(1);
  const float h = dh / static_cast<float>(kListBoxShown);
  const bool bar = entryCount(box) > kListBoxShown;
  box.first = std::clamp(box.first, 1, lastFirst(box));
  BGNNAM(kCodeListBox);
  BGNNAM(list);
  const int last = std::min(entryCount(box), box.first + kListBoxShown - 1);
  for (int k = box.first; k <= last; ++k) {
    BGNNAM(k);
    MNUBUT(k - box.first + 1, box.entries[static_cast<std::size_t>(k - 1)],
           kStyleSunken + kStyleKeepHyphens, h, 0);
    ENDNAM();
  }
  if (bar) scrollBar(box, dw, dh, px, py);
  ENDNAM();
  ENDNAM();
  ENDPIC();
  RETAIN(0);
  VISPIC(segment, 1);
  LPSPIC(segment, 1);
  PRIPIC(segment, kMenuPriority);
  SELBUF(pickState().pictureBuffer);
  SELDWI(previous);
}

bool listBoxPick(int list, int name, float y, PaddedText& entry) {
  if (!validList(list)) return false;
  ListBox& box = listBoxes().at(list);
  if (box.state == kListBoxClosed || box.state == kListBoxWaiting) {
    openListBox(list);
    return false;
  }
  if (box.state != kListBoxOpen) return false;
  if (name == kListBoxUp || name == kListBoxDown) {
    box.first = std::clamp(box.first + (name == kListBoxUp ? -1 : 1), 1, lastFirst(box));
  } else if (name == kListBoxSlider) {
    float dw = 1, dh = 1, ds = 1, px = 0, py = 0;
    const int previous = deviceTable().currentSlot >= 1 ? deviceTable().current().currentWindow
                                                         : kPictureAreaWindow;
    SELDWI(box.window);
    DWIEXT(dw, dh, ds, px, py);
    SELDWI(previous);
    box.first = sliderFirst(box, y, dh);
  } else if (name >= 1 && name <= 99) {
    const int k = name;
    if (k > entryCount(box)) return false;
    entry.assign(box.entries[static_cast<std::size_t>(k - 1)]);
    return true;
  } else {
    return false;
  }
  drawListBox(list);
  return false;
}

void closeListBoxes() {
  for (int list = 1; list <= kListBoxes; ++list) {
    ListBox& box = listBoxes().at(list);
    if (box.state != kListBoxOpen) continue;
    box.state = kListBoxClosed;
    showListWindow(list, 0);
  }
}

void openListBoxes(int list) {
  for (int k = 1; k <= kListBoxes; ++k) {
    if (list != -1 && list != k) continue;
    if (listBoxes().at(k).state == kListBoxWaiting) openListBox(k);
  }
}

}  // namespace trevan
