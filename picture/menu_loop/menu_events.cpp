// The wait of the event loop and what each event does: window events,
// typed text, picks of words and buttons, and the name dialog of Learn.
//
// A wait reports pointer moves and window states; it ends with one input
// event of the keyboard-and-pointer tool: [value, kind, modifiers, down]
// with the pointer in the reals. Kinds: 1 a button (acting when released),
// 2 a character, 3 a function key, 4 another key, 5 the pointer moved, 11
// resized, 12 needs repaint, 13 closed.
#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "frame/callout/invokr.h"
#include "graphics/core/devices.h"
#include "graphics/core/devwindows.h"
#include "graphics/core/input.h"
#include "graphics/core/segroutines.h"
#include "graphics/drivers/screen/screen_tools.h"
#include "picture/buttons/buttons.h"
#include "picture/devices/devices.h"
#include "picture/devices/windows.h"
#include "picture/menu_draw/menu_draw.h"
#include "picture/menu_loop/menu_loop.h"
#include "picture/pick_hooks/pick_hooks.h"
#include "picture/view_interact/view_interact.h"
#include "picture/views/views.h"

namespace trevan {

namespace {

// The control character that gives up the request or clears the entry (Ctrl+C).
constexpr int kGiveUp = 3;
// The largest typed character taken (7-bit characters only).
constexpr int kLastCharacter = 127;
// Pixels the pointer moves before a new hover.
constexpr float kHoverPixels = 5.0F;
// The aperture of a pick in the picture area, in metres.
constexpr float kPictureAperture = 0.003F;
// Cursor shapes of the menu windows 1 to 7 while waiting: cross, I-beam,
// cross, then up-arrows.
constexpr std::array<int, 7> kWaitingCursors{1, 8, 1, 3, 3, 3, 3};
// The hourglass.
constexpr int kHourglass = 5;
// Texts of Learn's name dialog.
constexpr std::string_view kLearnTitle = "Learn - Name - Sequence of commands - Learn";
constexpr std::string_view kLearnPrompt = "Give button name";

// Button codes with actions beside those of buttons.h.
constexpr int kCodeFit = 4090;
constexpr int kCodeZoomIn = 4089;
constexpr int kCodeZoomOut = 4088;
constexpr int kCodeRotate = 4087;
constexpr int kCodeBackground = 4080;
constexpr int kCodeViewX = 4079;
constexpr int kCodeViewY = 4078;
constexpr int kCodeViewZ = 4077;
constexpr int kCodeDefaultView = 4076;
constexpr int kCodeDrawRoutine = 4075;
constexpr int kCodePan = 4074;

MenuLoopState& state() { return menuLoop(); }

// The event's value, kind and down flag.
int eventValue() { return state().event[0]; }
int eventKind() { return state().event[1]; }
int eventDown() { return state().event[3]; }

// Writes integers to a tool.
void writeTool(int tool, std::span<const int> integers) {
  WRITOL(tool, integers, static_cast<int>(integers.size()), {}, 0);
}

// The cursors of a wait.
void setWaitingCursors() {
  for (int k = 1; k <= static_cast<int>(kWaitingCursors.size()); ++k) {
    const std::array<int, 2> cursor{k, kWaitingCursors[static_cast<std::size_t>(k - 1)]};
    writeTool(kToolCursor, cursor);
  }
}

// Selects the picture area and takes its extents.
DeviceWindowExtent pictureAreaExtents() {
  SELDWI(kPictureAreaWindow);
  return currentWindowExtent();
}

// A pick of the pick tool at the pointer with a start point as its aperture.
void pickAperture(float ax, float ay) {
  const std::array<int, 2> setUp{5, 1};
  const std::array<float, 2> aperture{ax, ay};
  ECHTOL(kToolPick, setUp, 2, aperture, 2);
}

// ---- Window events -------------------------------------------------------------

// The main window was resized: the menu windows are laid out again.
void relayout() {
  CLRDEV(kWindowScreen, 0);
  forgetWordList();
  PWDSIZ();
}

// Acts on a window event of `kind` in `window`; Exit for a close.
MenuStep windowEvent(int kind, int window, int& status) {
  if (kind == kInputClosed) {
    status = -1;
    return MenuStep::Exit;
  }
  if (kind == kInputResized) {
    relayout();
    return MenuStep::Panels;
  }
  if (window != kPictureAreaWindow) RDRDWI(window);
  return MenuStep::Wait;
}

// A drag of the views ended; a window event that ended it is acted on.
MenuStep afterDrag(const DragEnding& ending, int& status) {
  state().redrawRequest = 1;
  if (!ending.windowEvent) return MenuStep::Panels;
  const MenuStep step = windowEvent(ending.event[1], ending.window, status);
  return step == MenuStep::Wait ? MenuStep::Panels : step;
}

// ---- Typed text ----------------------------------------------------------------

// Redraws the strip with the text typed so far.
void showEntry(const PaddedText& line) {
  const MenuRequest& r = menuRequest();
  MNUEDT(r.defaultText.view(), r.prompt.view(), line.view(), state().editLength,
         state().stripSegment);
}

// One typed character `c` of an entry.
MenuStep typedCharacter(int c, PaddedText& line, int& status) {
  MenuLoopState& s = state();
  const MenuKeys& keys = pictureState().keys;
  if (c == kGiveUp) {
    s.editLength = 0;
    line.blank();
    return MenuStep::Strip;
  }
  const int position = s.editLength + 1;
  int length = position;
  if (c == keys.enter) {
    line.put(static_cast<std::size_t>(s.editLength), std::string(line.size(), ' '));
    status = 1;
    return MenuStep::Exit;
  }
  if (c == keys.lineFeed) {
    length = position - 1;
  } else if (c == keys.backspace || c == keys.erase) {
    length = std::max(position - 2, 0);
  } else if (c < ' ' && c != keys.tab) {
    return MenuStep::Wait;  // another control character would reach file names
  } else if (position > static_cast<int>(line.size())) {
    return MenuStep::Wait;  // past the line's end
  } else {
    line[static_cast<std::size_t>(position - 1)] = c == keys.tab ? ' ' : static_cast<char>(c);
  }
  line.put(static_cast<std::size_t>(length), std::string(line.size(), ' '));
  if (length == 0) {
    s.editLength = 0;
    line.blank();
    return MenuStep::Strip;
  }
  s.editLength = length;
  showEntry(line);
  return MenuStep::Wait;
}

// ---- Learn -------------------------------------------------------------------------

// Every button of code `code` changes between its shown and highlighted type.
void negateButtons(int code) {
  ButtonTable& t = buttonTable();
  for (int k = 1; k <= t.count; ++k)
    if (t.at(k).code == code) t.at(k).type = -t.at(k).type;
}

// Learn's name dialog in the strip; true when a name was accepted, which
// is then in the first `length` characters of `line`.
bool askLearnedName(PaddedText& line, int& length) {
  MenuLoopState& s = state();
  const MenuKeys& keys = pictureState().keys;
  length = 0;
  line.blank();
  for (;;) {
    MNUEDT(kLearnTitle, kLearnPrompt, line.view(), length, s.stripSegment);
    const int fired = INWAIT(-1.0F, pickState().inputTools, s.event, kEventIntegers,
                             s.eventReals, kEventReals);
    if (fired <= 0) return false;
    if (eventKind() > kInputCharacter || (eventKind() == kInputButton && eventDown() == 1)) continue;
    const int c = eventValue();
    if (c < 0 || c > kLastCharacter) continue;
    if (c == 1 || c == keys.enter) return true;
    if (c == 2) {
      length = 0;
      line.blank();
    } else if (c == kGiveUp) {
      return false;
    } else if (c == keys.backspace || c == keys.erase) {
      length = std::max(length - 1, 0);
      line[static_cast<std::size_t>(length)] = ' ';
    } else if (c >= ' ' || c == keys.tab) {
      if (length < static_cast<int>(line.size()))
        line[static_cast<std::size_t>(length++)] = c == keys.tab ? ' ' : static_cast<char>(c);
    }
  }
}

// Learn: starts the recording under a name asked for, or ends it and adds
// the learned button.
void learn(PaddedText& line) {
  MenuLoopState& s = state();
  const ButtonTable& t = buttonTable();
  if (s.learning == 1) {
    if (s.learnedPosition == 1 && !s.learnedLines.empty()) s.learnedLines.pop_back();
    if (!s.learnedLines.empty())
      MNUADD(s.learnedName.view(), s.learnedLines, static_cast<int>(s.learnedLines.size()));
    s.learnedLines.clear();
    s.learning = 0;
    negateButtons(kCodeLearn);
    return;
  }
  // No learned button could be added.
  if (t.count >= kMaxButtons || t.linesUsed >= kMaxLearnedLines) return;
  int length = 0;
  const bool accepted = askLearnedName(line, length);
  s.editLength = 0;
  if (accepted) {
    s.learnedName.assign(line.view().substr(0, static_cast<std::size_t>(std::min(length, 8))));
    s.learnedLines.assign(1, PaddedText(kLearnedLineLength));
    s.learnedPosition = 1;
    s.learnedFull = 0;
    s.learning = 1;
    negateButtons(kCodeLearn);
  }
  line.blank();
}

// ---- Picks -------------------------------------------------------------------------

// Whether some Select item lets its items take part in picks.
bool anySelectItemOn() {
  const SelectItems& items = selectItems();
  for (int k = 1; k <= items.count; ++k)
    if (items.at(k).flag != 0) return true;
  return false;
}

// Sets view 1 to look along `eye` and asks for a redraw.
MenuStep lookAlong(std::array<float, 3> eye) {
  VEWSET(1, eye, 3);
  state().redrawRequest = 1;
  return MenuStep::Panels;
}

// The action of a picked button or word (the hit's names 1 and 2).
MenuStep buttonAction(PaddedText& line, int& status) {
  MenuLoopState& s = state();
  const int code = s.hit[1];
  const int number = s.hit[2];
  ButtonTable& t = buttonTable();
  const bool isButton = number >= 1 && number <= t.count;
  switch (code) {
    case kPickTextCode:
      line.assign(pickText(number));
      status = 1;
      return MenuStep::Exit;
    case kCodeLearnedButton:
    case kCodeReplayHighlight:
      if (!isButton || t.at(number).lineCount < 1) return MenuStep::Strip;
      startReplay(number, line);
      if (code == kCodeReplayHighlight) {
        Button& b = t.at(number);
        b.type = -b.type;
        if (b.partner >= 1 && b.partner <= t.count && b.partner != number)
          t.at(b.partner).type = -t.at(b.partner).type;
      }
      status = 1;
      return MenuStep::Exit;
    case kCodeRedraw:
      s.redrawRequest = 1;
      return MenuStep::Panels;
    case kCodeListBox: {
      PaddedText entry(kListBoxEntryLength);
      if (!listBoxPick(number, s.hit[3], s.eventReals[1], entry)) return MenuStep::Strip;
      s.listEntry.assign(entry.view());
      if (!anySelectItemOn()) return MenuStep::Strip;
      line.assign(entry.view());
      status = 1;
      return MenuStep::Exit;
    }
    case kCodeFit:
      PICFIT();
      s.redrawRequest = 1;
      return MenuStep::Panels;
    case kCodeZoomIn:
    case kCodeZoomOut: {
      int zoomStatus = 0;
      PICZOM(code == kCodeZoomIn ? 3 : 4, zoomStatus);
      s.redrawRequest = 1;
      return MenuStep::Panels;
    }
    case kCodeRotate:
      return afterDrag(VEWROT(), status);
    case kCodeLearn:
      learn(line);
      return MenuStep::Panels;
    case kCodePrintPick:
      if (!isButton) return MenuStep::Strip;
      s.printPick = t.at(number).type > 0 ? 1 : 0;
      t.at(number).type = -t.at(number).type;
      return MenuStep::Panels;
    case kCodeSelectItem:
      if (number >= 1 && number <= selectItems().count) {
        SelectItem& item = selectItems().at(number);
        item.selected = item.selected == 0 ? 1 : 0;
      }
      return MenuStep::Panels;
    case kCodeBackground:
      BACDRW();
      return MenuStep::Strip;
    case kCodeViewX:
      return lookAlong({1, 0, 0});
    case kCodeViewY:
      return lookAlong({0, 1, 0});
    case kCodeViewZ:
      return lookAlong({0, 0, 1});
    case kCodeDefaultView: {
      std::array<float, 3> eye{};
      VEWDEF(eye);
      VEWSET(1, eye, 3);
      PICFIT();
      s.redrawRequest = 1;
      return MenuStep::Panels;
    }
    case kCodeDrawRoutine: {
      setMenuCursors(kHourglass);
      PaddedText blank(1);
      int button = number;
      CALLC2("PICT-DRAWRUT", blank, button);
      return MenuStep::Panels;
    }
    case kCodePan:
      return afterDrag(VEWPAN(), status);
    default:
      // A name without an action: the pick is taken as one that hit nothing.
      return MenuStep::Strip;
  }
}

// A pick with code `code` (0 hover or a pick at the pointer, 1 or 2 a button).
MenuStep pick(int code, PaddedText& line, int& status) {
  MenuLoopState& s = state();
  if (code == 2 && s.highlighted == 1) SEGHGH(s.highlightedSegment, 2);
  const DeviceWindowExtent e = pictureAreaExtents();
  if (s.window == kPictureAreaWindow) {
    const float a = e.ds > 0 ? kPictureAperture / e.ds : 0.0F;
    pickAperture(a, a);
    if (code == 1 || code == 2) return pictureAreaPick(code, line, status);
  } else {
    pickAperture(e.px, e.py);
  }
  int number = 0;
  s.hit.fill(0);
  samplePickAtEvent(true);
  SMPHIT(kToolPick, kPickNames, s.hit, number);
  samplePickAtEvent(false);
  if (number <= 0) return MenuStep::Strip;
  return buttonAction(line, status);
}

// The pointer moved: far enough in the picture area, a hover.
MenuStep pointerMoved() {
  MenuLoopState& s = state();
  if (s.window != kPictureAreaWindow) return MenuStep::Wait;
  const DeviceWindowExtent e = pictureAreaExtents();
  const float x = s.eventReals[0];
  const float y = s.eventReals[1];
  if (!(std::fabs(x - s.hoverX) > kHoverPixels * e.px || std::fabs(y - s.hoverY) > kHoverPixels * e.py))
    return MenuStep::Wait;
  s.hoverX = x;
  s.hoverY = y;
  s.hover = 1;
  s.cycle = 0;
  menuHover();
  return MenuStep::Wait;
}

// The code of a pick by value: values 1 to 7 are the buttons 1, 2, the
// give-up character 3 and the pointer 0.
int pickCode(int value) {
  constexpr std::array<int, 8> kCodes{0, 1, 2, 3, 0, 0, 0, 0};
  return value >= 0 && value <= 7 ? kCodes[static_cast<std::size_t>(value)] : value;
}

// Handles the event of the last wait.
MenuStep handleEvent(PaddedText& line, int& status) {
  MenuLoopState& s = state();
  const int kind = eventKind();
  s.hover = 0;
  if (kind == kInputButton && eventDown() == 1) return MenuStep::Wait;
  if (kind == kInputFunctionKey || kind == kInputOtherKey) return MenuStep::Wait;
  READWI(s.window);
  const bool typing = s.editLength > 0;
  if (kind == kInputMoved) return typing ? MenuStep::Wait : pointerMoved();
  if (kind == kInputClosed || kind == kInputResized || kind == kInputRepaint)
    return windowEvent(kind, s.window, status);
  if (pickState().inputTools[0] != kToolKeyboard) {
    if (!typing) line.blank();
    return pick(1, line, status);
  }
  const int value = eventValue();
  if (kind == kInputCharacter && (value < 0 || value > kLastCharacter)) return MenuStep::Wait;
  if (typing && kind == kInputCharacter) return typedCharacter(value, line, status);
  const int code = pickCode(value);
  if (code == kGiveUp) {
    if (typing) return MenuStep::Wait;
    line.assign("..");
    status = 1;
    return MenuStep::Exit;
  }
  if (code > kGiveUp) return typedCharacter(value, line, status);
  if (!typing) line.blank();
  return pick(code, line, status);
}

}  // namespace

void samplePickAtEvent(bool on) {
  if (pickState().inputTools[0] != kToolKeyboard) return;
  const MenuLoopState& s = state();
  const std::array<int, 2> fixedSample{31, on ? 1 : 0};
  const std::array<float, 2> at{s.eventReals[0], s.eventReals[1]};
  ECHTOL(kToolPick, fixedSample, 2, at, 2);
}

MenuStep waitForMenuEvent(PaddedText& line, int& status) {
  MenuLoopState& s = state();
  s.hit.fill(0);
  setWaitingCursors();
  const bool screen = pickState().inputTools[0] == kToolKeyboard;
  if (screen) {
    const std::array<int, 2> reportMoves{31, 1};
    const std::array<float, 2> none{0, 0};
    ECHTOL(kToolKeyboard, reportMoves, 2, none, 2);
    const std::array<int, 1> noEcho{5};
    ECHTOL(kToolKeyboard, noEcho, 1, {}, 0);
    writeTool(kToolWindowStates, std::array<int, 1>{1});
  }
  const int fired = INWAIT(-1.0F, pickState().inputTools, s.event, kEventIntegers, s.eventReals,
                           kEventReals);
  if (screen) writeTool(kToolWindowStates, std::array<int, 1>{0});
  if (fired <= 0) {
    // No input tool answered: the line holds what was typed.
    status = 0;
    return MenuStep::Exit;
  }
  return handleEvent(line, status);
}

}  // namespace trevan
