// Zoom by two positions: taken from the pointer as a rubber-band rectangle
// dragged in the picture area (window 3), as two clicks with a cross-hair
// after the first, or typed as four coordinates when the input comes from
// a command file.
//
// While the pointer is asked for, only the picture area takes input, the
// keyboard tool reports no pointer moves and the picture area shows the
// cross cursor; the keyboard tool's pointer data are kept before and
// written back when the positions are refused. Positions picked with the
// pointer are logged as if typed, so a journal replays the zoom from its
// command file.
#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "frame/cmdin/log.h"
#include "frame/cmdin/requests.h"
#include "frame/cmdin/state.h"
#include "frame/messages/notixa.h"
#include "frame/text/fields.h"
#include "graphics/core/devices.h"
#include "graphics/core/devwindows.h"
#include "graphics/core/input.h"
#include "graphics/core/transform.h"
#include "graphics/drivers/screen/screen_tools.h"
#include "picture/devices/devices.h"
#include "picture/devices/windows.h"
#include "picture/menu_draw/menu_draw.h"
#include "picture/messages/picmsg.h"
#include "picture/pick_hooks/pick_hooks.h"
#include "picture/view_interact/view_interact.h"
#include "picture/views/views.h"

namespace trevan {
namespace {

// Set-up words of the keyboard tool: pointer moves and no echo (the
// rubber rectangle is the driver's echo kind).
constexpr int kReportMoves = 31;
constexpr int kNoEcho = 5;
// Cursor shapes: the cross while positions are taken, the hourglass after.
constexpr int kCrossCursor = 2;
constexpr int kWaitCursor = 5;
// The word of the application's option record that keeps the pointer data
// around a zoom when it is 1.
constexpr int kPointerSaveOption = 1;
// How a picked coordinate is logged: right-justified, pretty, 6 digits, 24 characters.
constexpr int kLoggedDigits = 6;
constexpr int kLoggedWidth = 24;
// The prompts of typed positions.
constexpr std::array<std::string_view, 4> kPrompts = {
    "X coordinate of first position", "Y coordinate of first position",
    "X coordinate of second position", "Y coordinate of second position"};

// Writes integer words to a tool.
void writeWords(int tool, std::span<const int> words) {
  WRITOL(tool, words, static_cast<int>(words.size()), {}, 0);
}

// Whether the pointer data are kept around a zoom.
bool pointerSave() {
  return pictureState().options[static_cast<std::size_t>(kPointerSaveOption - 1)] == 1;
}

// Whether the PICK interface is on.
bool pickOn() {
  int flag = 0;
  MNUINQ(flag);
  return flag == 1;
}

// The current picture device's number; -1 none.
int currentPictureDevice() {
  for (const PictureDeviceSlot& s : pictureDeviceSlots().slots)
    if (s.state == kSlotCurrent) return s.device;
  return -1;
}

// Takes every picture window but the picture area out of input (flag 0),
// or every one into it (flag 1).
void pictureWindowsInput(int flag) {
  for (int k = 1; k <= pictureWindowTable().count; ++k)
    if (flag == 1 || k != kPictureAreaWindow) INPDWI(k, flag);
}

// Draws a vertical and a horizontal line through (x, y) across the whole
// device window in picture segment 1.
void crossHair(float x, float y) {
  float dw = 0, dh = 0, ds = 0, px = 0, py = 0;
  DWIEXT(dw, dh, ds, px, py);
  const bool opened = beginSegmentOne();
  BGNTRN();
  IDEN();
  LINE(x, 0.0F, 0);
  LINE(x, dh, 1);
  LINE(0.0F, y, 0);
  LINE(dw, y, 1);
  ENDTRN();
  if (opened) ENDPIC();
}

// Waits for one position on `tool`; false when the input gave none.
bool waitForPosition(int tool, float& x, float& y, std::array<float, 4>& reals) {
  const std::array<int, 2> tools{tool, -1};
  std::array<int, 4> event{};
  if (INWAIT(-1.0F, tools, event, 4, reals, 4) <= 0) return false;
  x = reals[0];
  y = reals[1];
  return true;
}

// The four coordinates asked for from the command file; false when a
// request was aborted.
bool typedPositions(std::array<float, 4>& c) {
  for (std::size_t k = 0; k < c.size(); ++k) {
    double value = 0.0;
    NXTREA(value, 0.0, kPrompts[k]);
    if (CHKABT() != 0) return false;
    c[k] = static_cast<float>(value);
  }
  return true;
}

// Logs the four coordinates as if they had been typed.
void logPositions(const std::array<float, 4>& c) {
  for (float v : c) {
    PaddedText field(kLoggedWidth);
    int length = 0;
    REATXT(v, "R", "P", kLoggedDigits, field, kLoggedWidth, length);
    LOGWRD(field.view());
  }
}

// Clears the scale-follow flags of the views zoomed with `view`.
void clearFollowOfGroup(int view) {
  if (view == 1 || view == 3 || view == 7) {
    for (int v : {1, 3, 7}) SETFOL(v, 0);
  } else if (view == 8 || view == 10) {
    for (int v : {8, 10}) SETFOL(v, 0);
  } else {
    SETFOL(view, 0);
  }
}

// Reports a refused zoom: message `number` at `severity`, and, for typed or
// picked positions (modes 1 and 2), the four logged coordinates dropped.
void refuse(int mode, int number, int severity) {
  PICMSG(number);
  MSGUSE(severity);
  if (mode == 1 || mode == 2) NEWTRY(4);
}

// Zooms by the positions `c` (x1, y1, x2, y2); the pointer data `saved`
// are written back when the positions are refused. Returns the status.
int zoomBy(int mode, const std::array<float, 4>& c, const std::array<float, 2>& saved) {
  const std::array<float, 2> p1{c[0], c[1]};
  const std::array<float, 2> p2{c[2], c[3]};
  int v1 = 0;
  int v2 = 0;
  std::array<float, 2> u1{};
  std::array<float, 2> u2{};
  VEWHIT(p1, p2, v1, u1, v2, u2);
  if (v1 == 0 || v2 == 0 || v1 != v2) {
    if (pointerSave()) WRITOL(kToolKeyboard, {}, 0, saved, 2);
    const bool outside = v1 == 0 || v2 == 0;
    refuse(mode, outside ? -1010 : -1005, 3);
    return outside ? -1 : -2;
  }
  const float dx = std::abs(c[2] - c[0]);
  const float dy = std::abs(c[3] - c[1]);
  const float tolerance = viewState().scaledTolerances[0];
  if (dx <= tolerance && dy <= tolerance) {
    refuse(mode, -1006, 2);
    return -3;
  }
  const float d = std::max(dx, dy);
  const std::array<float, 2> centre{0.5F * (u1[0] + u2[0]), 0.5F * (u1[1] + u2[1])};
  if (mode == 1 || mode == 3)
    ZOOMIN(d, d, v1, centre);
  else
    ZOOMOT(d, d, v1, centre);
  clearFollowOfGroup(v1);
  SETZOM(1);
  return 0;
}

}  // namespace

void RUBREC(float& x1, float& y1, float& x2, float& y2, int& status) {
  status = -1;
  const bool pick = pickOn();
  std::array<float, 4> reals{};
  if (currentPictureDevice() == kWindowScreen) {
    const std::array<int, 1> band{kEchoRubberRectangle};
    ECHTOL(kToolKeyboard, band, 1, {}, 0);
    // The release ends the band; the tool's start point is where it was pressed.
    for (;;) {
      if (!waitForPosition(kToolKeyboard, x2, y2, reals)) return;
      int window = 0;
      READWI(window);
      if (!pick || window == kPictureAreaWindow) break;
    }
    x1 = reals[2];
    y1 = reals[3];
    float dw = 0, dh = 0, ds = 0, px = 0, py = 0;
    DWIEXT(dw, dh, ds, px, py);
    const bool dragged = std::abs(x2 - x1) > 2.0F * px || std::abs(y2 - y1) > 2.0F * py;
    if (!dragged) {
      // A click: the cross-hair marks it and the second click is awaited.
      crossHair(x1, y1);
      if (!waitForPosition(kToolKeyboard, x2, y2, reals)) return;
    }
    const std::array<int, 1> noEcho{kNoEcho};
    ECHTOL(kToolKeyboard, noEcho, 1, {}, 0);
  } else {
    if (!waitForPosition(kToolLocator, x1, y1, reals)) return;
    crossHair(x1, y1);
    if (!waitForPosition(kToolLocator, x2, y2, reals)) return;
  }
  status = 0;
}

void PICZOM(int mode, int& status) {
  status = 0;
  if (mode < 1 || mode > 4) return;
  if (ISSCRN() == 0) {
    PICMSG(-1011);
    MSGUSE(3);
    status = -4;
    return;
  }
  std::array<float, 2> saved{};
  if (pointerSave()) REATOL(kToolKeyboard, {}, 0, saved, 2);
  const bool pick = pickOn();
  if (pick) pictureWindowsInput(0);
  status = 0;
  std::array<float, 4> c{};
  bool taken = false;
  if (mode == 3 || mode == 4 || ISTERM()) {
    const std::array<int, 2> noMoves{kReportMoves, 0};
    ECHTOL(kToolKeyboard, noMoves, 2, {}, 0);
    writeWords(kToolCursor, std::array<int, 2>{kPictureAreaWindow, kCrossCursor});
    int rubber = 0;
    RUBREC(c[0], c[1], c[2], c[3], rubber);
    writeWords(kToolCursor, std::array<int, 2>{kPictureAreaWindow, kWaitCursor});
    taken = rubber == 0;
    if (taken && (mode == 1 || mode == 2)) logPositions(c);
  } else {
    taken = typedPositions(c);
  }
  if (taken) status = zoomBy(mode, c, saved);
  if (pick) pictureWindowsInput(1);
}

}  // namespace trevan
