// Rows, boxes and separators of the picture menus, the menus' segment
// numbers, the picked words and the character size.
//
// A panel or list is a column of rows of equal height counted from the top
// of the current device window; each row holds one button: a box drawn in
// the panel colours with its label in software characters. A word that can
// be picked is stored as the next PickText and drawn inside the names 4094
// and its number, so that a pick on its box or label reports which word it
// was.
#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "frame/text/fields.h"
#include "frame/text/padded_text.h"
#include "graphics/core/characters.h"
#include "graphics/core/fill.h"
#include "graphics/core/segroutines.h"
#include "graphics/core/transform.h"
#include "picture/colours/colours.h"
#include "picture/devices/devices.h"
#include "picture/devices/windows.h"
#include "picture/menu_draw/menu_draw.h"
#include "picture/pick_hooks/pick_hooks.h"
#include "picture/views/views.h"

namespace trevan {

namespace {

// Segment numbers of the purposes 1 to 9.
constexpr std::array<int, 9> kPurposeSegments = {3, 2, 5, 6, 7, 8, 9, 10, 11};
// The first segment number for other purposes.
constexpr int kFirstFreeSegment = 100;
// Characters of a label taken, and of a label shown.
constexpr int kLabelTaken = 50;
constexpr int kLabelShown = 18;
// The shear of the default button's label.
constexpr float kDefaultShear = 0.5F;
// Proportions of the software characters' body in their cell.
constexpr float kCharacterProportion = 0.7F;

// A line from (x1, y1) to (x2, y2) in colour code `colour`.
void edge(float x1, float y1, float x2, float y2, int colour) {
  COLUSE(colour);
  LINE(x1, y1, 0);
  LINE(x2, y2, 1);
}

}  // namespace

std::string buttonLabel(std::string_view label, bool keepHyphens) {
  const std::string_view taken = trimBlanks(label.substr(0, std::min<std::size_t>(label.size(), kLabelTaken)));
  PaddedText field(taken, kLabelTaken);
  SHRTXT(field, kLabelShown);
  TXTCNV(field, "Initial");
  std::string shown(field.trimmed().substr(0, std::min<std::size_t>(field.used(), kLabelShown)));
  if (!keepHyphens) std::replace(shown.begin(), shown.end(), '-', ' ');
  return shown;
}

PickTexts& pickTexts() {
  static PickTexts texts;
  return texts;
}

std::string_view pickText(int k) {
  static const std::string blanks(kPickTextLength, ' ');
  const PickTexts& t = pickTexts();
  if (k < 1 || k > t.count) return blanks;
  return t.words[static_cast<std::size_t>(k - 1)];
}

MenuSegments& menuSegments() {
  static MenuSegments segments;
  return segments;
}

void restartMenuSegments() { menuSegments().nextFree = kFirstFreeSegment; }

void forgetWordList() {
  menuSegments().wordListShown = false;
  pickTexts().count = 0;
}

void resetMenuDrawForTests() {
  menuSegments() = MenuSegments{};
  pickTexts() = PickTexts{};
}

std::string literalText(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 4);
  for (const char c : text) {
    out.push_back(c);
    if (c == '@') out.push_back('@');
  }
  return out;
}

void MNUSEG(int purpose, int& segment) {
  if (pickState().pick != 1) {
    segment = 1;
  } else if (purpose >= 1 && purpose <= static_cast<int>(kPurposeSegments.size())) {
    segment = kPurposeSegments[static_cast<std::size_t>(purpose - 1)];
  } else {
    segment = menuSegments().nextFree++;
  }
}

void MNUCSZ(float width) {
  const DeviceWindowExtent e = currentWindowExtent();
  const float w = width * 0.001F / e.ds * characterScaleFactor();
  CSIZEL(kCharacterProportion, kCharacterProportion);
  CSIZES(w, w / kCharacterProportion);
}

void MNUCSZPicture(float width) {
  const DeviceWindowExtent e = currentWindowExtent();
  const float height = width * 0.001F / e.ds * characterScaleFactor() / GRATIO(2);
  CSIZEL(kCharacterProportion, kCharacterProportion);
  CSIZES(height / 1.5F, height);
}

void MNUPCK(std::string_view text, int length) {
  PickTexts& t = pickTexts();
  if (t.count >= kPickTexts) return;
  const std::size_t n = static_cast<std::size_t>(std::clamp(length, 0, kPickTextLength));
  std::string word(text.substr(0, std::min(n, text.size())));
  word.resize(kPickTextLength, ' ');
  t.words[static_cast<std::size_t>(t.count)] = word;
  ++t.count;
  BGNNAM(kPickTextCode);
  BGNNAM(t.count);
}

void MNUBOX(float x1, float x2, float y1, float y2, int look, int face, int light, int shade) {
  if (look >= 3 && look <= 5) {
    COLUSE(face);
    const std::array<float, 4> x = {x1, x2, x2, x1};
    const std::array<float, 4> y = {y1, y1, y2, y2};
    POLY(x, y, 4, 1);
  }
  if (look < 1 || look > 4) return;
  const bool raised = look == 1 || look == 3;
  const int first = raised ? light : shade;
  const int second = raised ? shade : light;
  edge(x1, y1, x1, y2, first);
  edge(x1, y1, x2, y1, first);
  edge(x2, y1, x2, y2, second);
  edge(x1, y2, x2, y2, second);
}

void MNUBUT(int row, std::string_view label, int style, float rowHeight, float offset) {
  const PanelColours& c = pictureState().panel;
  const bool dimmed = style >= kStyleDimmed;
  if (dimmed) style -= kStyleDimmed;
  const bool keepHyphens = style >= kStyleKeepHyphens;
  if (keepHyphens) style -= kStyleKeepHyphens;

  const DeviceWindowExtent e = currentWindowExtent();
  const int r = row < 0 ? -row : row;
  const float top = e.dh - static_cast<float>(r - 1) * rowHeight - e.py + offset;
  const float bottom = row < 0 ? e.py + offset : e.dh - static_cast<float>(r) * rowHeight + e.py + offset;
  const float inset = rowHeight / 10;
  const float x1 = 5 * e.px;
  const float x2 = e.dw - 5 * e.px;
  const float y1 = top - inset;
  const float y2 = bottom + inset;

  switch (style) {
    case kStyleDefault:
      MNUBOX(x1 - 2 * e.px, x2 + 2 * e.px, y1 + 2 * e.py, y2 - 2 * e.py, 2, c.face, c.light,
             c.shade);
      MNUBOX(x1 - e.px, x2 + e.px, y1 + e.py, y2 - e.py, 3, c.face, c.light, c.shade);
      break;
    case kStyleRaised:
      MNUBOX(x1, x2, y1, y2, 3, c.face, c.light, c.shade);
      break;
    case kStyleSunken:
      MNUBOX(x1, x2, y1, y2, 4, c.face, c.light, c.shade);
      break;
    default:
      break;
  }
  if (row <= 0) return;

  const std::string shown = buttonLabel(label, keepHyphens);
  COLUSE(dimmed ? c.dimmed : c.text);
  if (style == kStyleDefault) CSHEA(kDefaultShear);
  LINE(x1 + (x2 - x1) / 100, y1 - (y1 - y2) * 0.85F, 0);
  CHARC(literalText(shown) + "@.");
  CSHEA(0);
}

void MNUSEP(int row, float rowHeight, float offset) {
  const PanelColours& c = pictureState().panel;
  const DeviceWindowExtent e = currentWindowExtent();
  const float y = e.dh - static_cast<float>(row) * rowHeight + offset;
  edge(0, y, e.dw, y, c.shade);
  edge(0, y - e.py, e.dw, y - e.py, c.light);
}

}  // namespace trevan
