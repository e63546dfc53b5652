// The two button panels of the picture menu.
//
// The left panel (device window 6) shows the header "View:" and the
// built-in buttons in table order, the header "Misc:" before Learn, the
// learned buttons after all others and, when there are Select items, the
// Select buttons and items under "Select:". The right panel (window 7)
// shows the buttons, separators and headers of its own types. Buttons that
// only a command can answer are dimmed while something else is asked.
// Each panel is one segment of the panel buffer, drawn anew for every
// request; every button lies inside the names (its code, its number).
#include <string_view>

#include "frame/text/padded_text.h"
#include "graphics/core/characters.h"
#include "graphics/core/devices.h"
#include "graphics/core/devwindows.h"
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

// Rows of a panel's height.
constexpr float kRowsPerWindow = 35;
// Character width of the menus, in millimetres.
constexpr float kMenuCharacterWidth = 2.5F;
// Priority and detectability of the menus' segments.
constexpr int kMenuPriority = 10;

// One panel being drawn: its row height and the next row.
struct Panel {
  float rowHeight = 0;  // height of one row
  int row = 0;          // the row drawn last
  bool command = false; // a command is asked for: nothing is dimmed
};

// Opens panel window `window`: cleared, its segment by `purpose` open
// with retention, a raised frame around it and the menus' characters.
Panel openPanel(int window, int purpose, int& segment) {
  SELDWI(window);
  CLRDWI(window);
  const auto [dw, dh, ds, px, py] = windowAndViewportOfCurrentWindow();
  MNUSEG(purpose, segment);
  RETAIN(1);
  BGNPIC(segment);
  IDEN();
  const PanelColours& c = pictureState().panel;
  MNUBOX(0, dw - px, dh - py, 0, 1, c.face, c.light, c.shade);
  COLUSE(c.text);
  MNUCSZ(kMenuCharacterWidth);
  SOFCHA(1);
  Panel p;
  p.rowHeight = dh / kRowsPerWindow;
  return p;
}

// Closes a panel's segment: detectable, drawn above the picture.
void closePanel(int segment) {
  ENDPIC();
  RETAIN(0);
  VISPIC(segment, 1);
  LPSPIC(segment, 1);
  PRIPIC(segment, kMenuPriority);
}

// A header on the next row.
void header(Panel& p, std::string_view text) {
  MNUBUT(++p.row, text, kStyleHeader, p.rowHeight, 0);
}

// A separator on the next row.
void separatorRow(Panel& p) { MNUSEP(++p.row, p.rowHeight, 0); }

// A pickable row inside the names (`code`, `number`).
void pickableRow(Panel& p, int code, int number, std::string_view label, int style) {
  BGNNAM(code);
  BGNNAM(number);
  MNUBUT(++p.row, label, style, p.rowHeight, 0);
  ENDNAM();
  ENDNAM();
}

// Button `k` of the table on the next row, in `style`.
void buttonRow(Panel& p, int k, int style) {
  const Button& b = buttonTable().at(k);
  pickableRow(p, b.code, k, b.label, style);
}

// `style` dimmed unless a command is asked for.
int dimmedUnlessCommand(const Panel& p, int style) {
  return p.command ? style : style + kStyleDimmed;
}

// The left panel's rows.
void leftPanelRows(Panel& p) {
  const ButtonTable& t = buttonTable();
  header(p, "View:");
  for (int k = 1; k <= t.count; ++k) {
    const Button& b = t.at(k);
    if (b.type != kTypeButton && b.type != -kTypeButton && b.type != kTypeCommandOnly) continue;
    if (b.code == kCodeLearn) {
      separatorRow(p);
      header(p, "Misc:");
    }
    if (b.type == kTypeButton) buttonRow(p, k, kStyleRaised);
    if (b.type == -kTypeButton) buttonRow(p, k, kStyleSunken);
    if (b.type == kTypeCommandOnly) buttonRow(p, k, dimmedUnlessCommand(p, kStyleRaised));
  }
  for (int k = 1; k <= t.count; ++k)
    if (t.at(k).type == kTypeLearned) buttonRow(p, k, kStyleRaised);

  const SelectItems& s = selectItems();
  if (s.count <= 0) return;
  separatorRow(p);
  header(p, "Select:");
  for (int k = 1; k <= t.count; ++k)
    if (t.at(k).type == kTypeSelectButton) buttonRow(p, k, kStyleRaised);
  for (int i = 1; i <= s.count; ++i) {
    const SelectItem& item = s.at(i);
    int style = item.selected != 0 ? kStyleSunken : kStyleRaised;
    if (item.flag == 0) style += kStyleDimmed;
    pickableRow(p, kCodeSelectItem, i, item.label, style);
  }
}

// The right panel's rows.
void rightPanelRows(Panel& p) {
  const ButtonTable& t = buttonTable();
  for (int k = 1; k <= t.count; ++k) {
    const Button& b = t.at(k);
    switch (b.type) {
      case kTypeLearnedRight:
      case kTypeCommandButton:
        buttonRow(p, k, dimmedUnlessCommand(p, kStyleRaised));
        break;
      case kTypeHighlightedRight:
        buttonRow(p, k, dimmedUnlessCommand(p, kStyleSunken));
        break;
      case kTypeSeparator:
        MNUSEP(p.row, p.rowHeight, 0);
        break;
      case kTypeSeparatedHeader:
        MNUSEP(p.row, p.rowHeight, 0);
        header(p, b.label);
        break;
      case kTypeHeader:
        header(p, b.label);
        break;
      default:
        break;
    }
  }
}

}  // namespace

void MNUPAN() {
  const bool command = trimBlanks(menuRequest().prompt) == "#";
  SELBUF(pickState().panelBuffer);

  int segment = 0;
  Panel left = openPanel(kLeftPanelWindow, kLeftPanelPurpose, segment);
  left.command = command;
  leftPanelRows(left);
  closePanel(segment);

  Panel right = openPanel(kRightPanelWindow, kRightPanelPurpose, segment);
  right.command = command;
  rightPanelRows(right);
  closePanel(segment);

  SELBUF(pickState().pictureBuffer);
  SELDWI(kPictureAreaWindow);
}

}  // namespace trevan
