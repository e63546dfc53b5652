// The word list of the picture menu (device window 5): what the request
// asks for, as words to pick.
//
// A value request shows "Give" and the kind of value, and the default
// value as a word to pick; an alternatives request shows the request text
// and the alternatives, in table order or ranked (the other words in
// character order, then END, #, DELETE and EXIT). The empty part of the
// list below the last word picks the default alternative (or the request
// text when that is the default). The list is segment 4, deleted and drawn
// anew for each request, so that the words' numbers are those of the list
// on the screen.
#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "frame/text/fields.h"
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
#include "picture/menu_draw/word_order.h"
#include "picture/pick_hooks/pick_hooks.h"

namespace trevan {

namespace {

// Rows of the list's height, and the menus' character width in millimetres.
constexpr float kRowsPerWindow = 35;
constexpr float kMenuCharacterWidth = 2.5F;
constexpr int kMenuPriority = 10;

// Styles of the rows.
constexpr int kValueStyle = kStyleDefault + kStyleKeepHyphens;       // the default value
constexpr int kRequestDefaultStyle = kStyleDefault + kStyleKeepHyphens;  // the request text as default
constexpr int kRequestStyle = kStyleRaised + kStyleKeepHyphens;      // the request text

// `text` from its first non-blank character.
std::string_view fromFirstNonBlank(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string_view{} : text.substr(first);
}

// A picked word `word` drawn on `row` as `shown` in `style`.
void wordRow(int row, std::string_view word, std::string_view shown, int style, float h) {
  MNUPCK(word, static_cast<int>(word.size()));
  MNUBUT(row, shown, style, h, 0);
  ENDNAM();
  ENDNAM();
}

// The rows of a value request from `row` on; the next row.
int valueRows(const MenuRequest& q, float h) {
  CHARC("@NGive " + literalText(trimBlanks(q.valueKind)) + "@N@.");
  int row = 2;
  if (q.defaultIndex != 0) return row;
  const std::string_view value = q.valueText.trimmed();
  if (value.empty()) {
    wordRow(row, " ", "' '", kValueStyle, h);
  } else {
    wordRow(row, value, fromFirstNonBlank(value), kValueStyle, h);
  }
  return row + 1;
}

// The rows of an alternatives request from `row` on; the next row.
int alternativeRows(const MenuRequest& q, int row, float h) {
  const std::string_view request = q.requestText.trimmed();
  if (q.showRequestText != 0 && !request.empty()) {
    wordRow(row, request, fromFirstNonBlank(request),
            q.defaultIndex == 0 ? kRequestDefaultStyle : kRequestStyle, h);
    ++row;
  }
  const int n = std::clamp(q.alternativeCount, 0, kMenuAlternatives);
  std::vector<std::string_view> words;
  for (int k = 1; k <= n; ++k) words.push_back(q.alternatives[static_cast<std::size_t>(k - 1)].word);
  const std::vector<int> order = q.sortFlag == 1 ? rankedOrder(words) : tableOrder(n);
  for (const int k : order) {
    const MenuAlternative& a = q.alternatives[static_cast<std::size_t>(k - 1)];
    const bool isDefault = k == q.defaultIndex;
    if (a.flag == 0) {
      wordRow(row, a.word, a.word, isDefault ? kStyleDefault : kStyleRaised, h);
    } else {
      MNUBUT(row, a.word, (isDefault ? kStyleDefault : kStyleRaised) + kStyleDimmed, h, 0);
    }
    ++row;
  }
  return row;
}

// The empty part of the list from `row` down: it picks the default
// alternative (when that can be picked), or the request text when that is
// the default, or nothing.
void emptyPart(const MenuRequest& q, int row, float h) {
  const int d = q.defaultIndex;
  const bool alternatives = q.alternativesFlag == 1;
  if (alternatives && d >= 1 && d <= q.alternativeCount &&
      q.alternatives[static_cast<std::size_t>(d - 1)].flag == 0) {
    wordRow(-row, q.alternatives[static_cast<std::size_t>(d - 1)].word, "", kStyleRaised, h);
  } else if (alternatives && q.showRequestText != 0 && d == 0) {
    wordRow(-row, q.requestText.trimmed(), "", kStyleRaised, h);
  } else {
    MNUBUT(-row, "", kStyleRaised, h, 0);
  }
}

}  // namespace

void MNUINP() {
  MenuSegments& segments = menuSegments();
  if (segments.wordListShown) {
    if (segmentStored(kWordListSegment)) DELPIC(kWordListSegment);
    segments.wordListShown = false;
  }
  const MenuRequest& q = menuRequest();
  if (q.valueFlag != 1 && q.alternativesFlag != 1) return;

  SELBUF(pickState().panelBuffer);
  SELDWI(kWordListWindow);
  CLRDWI(kWordListWindow);
  const auto [dw, dh, ds, px, py] = windowAndViewportOfCurrentWindow();
  const float h = dh / kRowsPerWindow;
  RETAIN(1);
  BGNPIC(kWordListSegment);
  segments.wordListShown = true;
  pickTexts().count = 0;
  IDEN();
  CLICTL(0);
  const PanelColours& c = pictureState().panel;
  MNUBOX(0, dw - px, dh - py, 0, 1, c.face, c.light, c.shade);
  COLUSE(c.text);
  SOFCHA(1);
  MNUCSZ(kMenuCharacterWidth);
  LINE(0, dh, 0);

  int row = 1;
  if (q.valueFlag == 1) row = valueRows(q, h);
  if (q.alternativesFlag == 1) row = alternativeRows(q, row, h);
  emptyPart(q, row, h);

  ENDPIC();
  RETAIN(0);
  VISPIC(kWordListSegment, 1);
  LPSPIC(kWordListSegment, 1);
  PRIPIC(kWordListSegment, kMenuPriority);
  SELBUF(pickState().pictureBuffer);
  SELDWI(kPictureAreaWindow);
}

}  // namespace trevan
