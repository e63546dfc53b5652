// The text-input strip of the picture menu (device window 2): the default
// line of the request on top, below it the prompt and the text typed so
// far inside a sunken input field; and the hover text in the strip's right
// quarter.
//
// The strip is drawn anew before each wait and after every typed
// character, into the segment its caller gives; the hover text is segment
// 1 of the same window, replaced whenever another hover text is shown.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "frame/text/padded_text.h"
#include "graphics/core/characters.h"
#include "graphics/core/devices.h"
#include "graphics/core/devwindows.h"
#include "graphics/core/protocol.h"
#include "graphics/core/segments.h"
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

// The menus' character width in millimetres.
constexpr float kMenuCharacterWidth = 2.5F;
// Characters of a hover text.
constexpr std::size_t kHoverLength = 100;

// The strip's second line: the prompt and, when characters have been
// typed, a blank and the first `editLength` of them.
std::string promptLine(std::string_view prompt, std::string_view line, int editLength) {
  std::string text = literalText(trimBlanks(prompt));
  if (editLength > 0) {
    const std::size_t n = std::min(static_cast<std::size_t>(editLength), line.size());
    text += ' ';
    text += literalText(line.substr(0, n));
  }
  return text;
}

// The sunken input field around the prompt's line, from the start point
// (x, y) below the first line to three quarters of the window's width.
void inputField(std::string_view firstLine, std::string_view secondLine, float x, float y,
                const DeviceWindowExtent& e) {
  float length = 0;
  int lines = 0;
  DATCXC(std::string(firstLine) + "@N" + std::string(secondLine), length, lines);
  float xOut = 0, yOut = 0;
  std::array<float, 4> cx{}, cy{};
  DATCBX(x, y, length, lines, xOut, yOut, cx, cy);
  // Corners counter-clockwise from the lower left: the box of both lines;
  // the field surrounds the lower one.
  const float bottom = cy[0];
  const float top = cy[3];
  const float line = lines > 0 ? (top - bottom) / static_cast<float>(lines) : top - bottom;
  const float shift = line / 10;
  const float x1 = cx[0];
  const float x2 = std::max(cx[1], e.dw * 0.75F);
  const PanelColours& c = pictureState().panel;
  MNUBOX(x1, x2, bottom + line - shift, bottom - shift, 2, c.face, c.light, c.shade);
}

// Draws the strip in `segment`: `title` on top, `prompt` and the typed
// text below, the input field when `field`.
void drawStrip(std::string_view title, std::string_view prompt, std::string_view line,
               int editLength, int segment, bool field) {
  SELBUF(pickState().panelBuffer);
  SELDWI(kStripWindow);
  CLRDWI(kStripWindow);
  const DeviceWindowExtent e = windowAndViewportOfCurrentWindow();
  RETAIN(1);
  BGNPIC(segment);
  IDEN();
  MNUCSZ(kMenuCharacterWidth);
  SOFCHA(1);
  const PanelColours& c = pictureState().panel;
  const std::string_view shownTitle = trimBlanks(title);
  const std::string first = shownTitle.empty() ? std::string(" ") : literalText(shownTitle);
  const std::string second = promptLine(prompt, line, editLength);
  if (field) inputField(first, literalText(trimBlanks(prompt)), 0, e.dh / 2, e);
  COLUSE(c.text);
  LINE(0, e.dh / 2, 0);
  CHARC(first + "@N" + second + "@.");
  ENDPIC();
  RETAIN(0);
  VISPIC(segment, 1);
  SELBUF(pickState().pictureBuffer);
}

}  // namespace

void MNUEDT(std::string_view title, std::string_view prompt, std::string_view line,
            int editLength, int segment) {
  drawStrip(title, prompt, line, editLength, segment, true);
}

void MNUPRO(std::string_view line, int editLength, int segment) {
  const MenuRequest& q = menuRequest();
  drawStrip(q.defaultText, q.prompt, line, editLength, segment, editLength <= 0);
  closeListBoxes();
  openListBoxes(-1);
  SELDWI(kPictureAreaWindow);
  SELBUF(pickState().pictureBuffer);
}

void MNUHOV(std::string_view text, int length) {
  const DeviceTable& t = deviceTable();
  const int previous = t.currentSlot >= 1 ? deviceTable().current().currentWindow : kPictureAreaWindow;
  SELBUF(pickState().panelBuffer);
  SELDWI(kStripWindow);
  if (segmentStored(kHoverSegment)) DELPIC(kHoverSegment);
  const DeviceWindowExtent e = windowAndViewportOfCurrentWindow();
  RETAIN(1);
  BGNPIC(kHoverSegment);
  IDEN();
  const PanelColours& c = pictureState().panel;
  const float x = e.dw * 0.75F;
  MNUBOX(x + 2 * e.px, e.dw, e.dh, 0, 5, c.face, c.light, c.shade);
  const std::size_t n = std::min({static_cast<std::size_t>(std::max(length, 0)), text.size(), kHoverLength});
  const std::string_view shown = trimBlanks(text.substr(0, n));
  if (!shown.empty()) {
    MNUCSZ(kMenuCharacterWidth);
    SOFCHA(1);
    COLUSE(c.text);
    LINE(x, e.dh / 2, 0);
    CHARC(literalText(shown) + "@.");
  }
  ENDPIC();
  RETAIN(0);
  VISPIC(kHoverSegment, 1);
  SELBUF(pickState().pictureBuffer);
  SELDWI(previous);
}

}  // namespace trevan
