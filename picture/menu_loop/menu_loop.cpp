// The order of work of one MNULIN call: what is pending is served first (a
// replay, queued lines, picked items), else the request is drawn and the
// events are handled until one gives a line; every return passes the exit
// step, which records the line while Learn is on and shows the hourglass
// until the next call.

#include "frame/callout/invokr.h"
#include "graphics/core/devwindows.h"
#include "graphics/core/input.h"
#include "graphics/drivers/screen/screen_tools.h"
#include "picture/buttons/buttons.h"
#include "picture/keyed_table/keyed_table.h"
#include "picture/menu_draw/menu_draw.h"
#include "picture/menu_loop/menu_loop.h"
#include "picture/pick_hooks/pick_hooks.h"
#include <algorithm>
#include <array>
#include <span>

namespace trevan {

namespace {

// Cursor shape of the hourglass.
constexpr int kHourglass = 5;
// The highest menu window.
constexpr int kMenuWindows = 7;

// Whether the menus answer a request for `unit`.
bool answering(int unit) {
  const PickState& p = pickState();
  return p.pick == 1 && p.menuReady == 1 && unit == p.terminalUnit;
}

// Whether the menus wait on the window screen's keyboard tool.
bool onTheScreen() { return pickState().inputTools[0] == kToolKeyboard; }

// Starts a further learned line; false when the store has no room left,
// which stops the recording.
bool newLearnedLine() {
  MenuLoopState& s = menuLoop();
  const int used = buttonTable().linesUsed + static_cast<int>(s.learnedLines.size());
  if (s.learnedFull == 1 || used >= kMaxLearnedLines) {
    s.learnedFull = 1;
    return false;
  }
  s.learnedLines.emplace_back(kLearnedLineLength);
  s.learnedPosition = 1;
  return true;
}

// A command request starts a new learned line.
void startLearnedLine() {
  MenuLoopState& s = menuLoop();
  if (s.learning != 1 || menuRequest().prompt[0] != '#') return;
  newLearnedLine();
}

// Appends the returned line to the learned lines: after the text already
// in the last line, one blank between, or on a new line when it no longer
// fits there.
void recordLine(const PaddedText& line) {
  MenuLoopState& s = menuLoop();
  if (s.learning != 1 || s.learnedFull == 1) return;
  const int length = static_cast<int>(line.used());
  if (s.learnedLines.empty() ||
      (s.learnedPosition > 1 && s.learnedPosition + length - 1 > kLearnedLineLength)) {
    if (!newLearnedLine()) return;
  }
  if (s.learnedPosition <= kLearnedLineLength)
    s.learnedLines.back().put(static_cast<std::size_t>(s.learnedPosition - 1), line.trimmed());
  s.learnedPosition += length + 1;
}

// The next line of a replay.
void continueReplay(PaddedText& line) {
  MenuLoopState& s = menuLoop();
  line.assign(buttonTable().line(s.replayIndex).view());
  ++s.replayIndex;
  s.replay = s.replayIndex <= s.lastReplay ? 1 : 0;
}

// The next picked item of a list: its text; false when the list is used up.
bool nextListedItem(PaddedText& line) {
  MenuLoopState& s = menuLoop();
  std::array<std::int32_t, 1> key{};
  std::array<std::int32_t, 3> data{};
  int seq = 0;
  int found = 0;
  if (s.hitTable != 0) KEYFST(s.hitTable, key, seq, data, found);
  if (found != 1) return false;
  KEYDEL(s.hitTable, key, seq);
  if (s.pickedTable == 0) KEYNEW(s.pickedTable, 1, 0, 1, 0);
  int status = 0;
  KEYINS(s.pickedTable, key, {}, status);
  if (status == 1) highlightItem(key[0]);
  itemText(key[0], line);
  return true;
}

// The start of a drawn request: nothing typed, a blank line, the pick
// tool's echo off and every highlighted segment back to priority 5.
void startRequest(PaddedText& line) {
  MenuLoopState& s = menuLoop();
  s.editLength = 0;
  s.stripSegment = kStripSegment;
  line.blank();
  const std::array<int, 1> echoOff{6};
  ECHTOL(kToolPick, echoOff, 1, {}, 0);
  SEGHGH(-1, 5);
}

// Draws the strip with the typed text and the word list; calls the
// application's redraw when one was asked for.
void drawRequest(const PaddedText& line) {
  MenuLoopState& s = menuLoop();
  MNUPRO(line.view(), s.editLength, s.stripSegment);
  MNUINP();
  SELDWI(kPictureAreaWindow);
  if (s.redrawRequest == 1) {
    setMenuCursors(kHourglass);
    CALLN0("PICT-REDRAW");
    s.redrawRequest = 0;
  }
}

// Every return: the line recorded while learning, and the hourglass until
// the next call.
void exitStep(int unit, const PaddedText& line, int status) {
  if (status == 1) recordLine(line);
  if (!answering(unit)) return;
  if (onTheScreen()) {
    const std::array<int, 2> movesOff{31, 0};
    const std::array<float, 2> none{0, 0};
    ECHTOL(kToolKeyboard, movesOff, 2, none, 2);
  }
  setMenuCursors(kHourglass);
}

}  // namespace

MenuLoopState& menuLoop() {
  static MenuLoopState s;
  return s;
}

void resetMenuLoopForTests() {
  MenuLoopState& s = menuLoop();
  KEYFRE(s.hitTable);
  KEYFRE(s.pickedTable);
  s = MenuLoopState{};
}

void resetMenuLoop() {
  MenuLoopState& s = menuLoop();
  s.listPending = 0;
  s.queued.clear();
  s.queueRead = 4;
  s.listEntry.blank();
  s.terminator.blank();
  forgetPickedItems();
}

void forgetPickedItems() {
  MenuLoopState& s = menuLoop();
  KEYFRE(s.pickedTable);
  s.highlighted = 0;
  s.highlightedItem = 0;
  s.highlightedSegment = 0;
}

void setMenuCursors(int shape) {
  for (int k = 1; k <= kMenuWindows; ++k) {
    const std::array<int, 2> cursor{k, shape};
    WRITOL(901, cursor, 2, {}, 0);
  }
}

void startReplay(int button, PaddedText& line) {
  MenuLoopState& s = menuLoop();
  const Button& b = buttonTable().at(button);
  s.replayIndex = b.firstLine;
  s.lastReplay = b.firstLine + b.lineCount - 1;
  line.assign(buttonTable().line(s.replayIndex).view());
  s.replay = 0;
  if (s.replayIndex < s.lastReplay) {
    s.replay = 1;
    ++s.replayIndex;
  }
}

void MNULIN(int unit, PaddedText& line, int& status) {
  MenuLoopState& s = menuLoop();
  if (!answering(unit)) {
    status = 0;
    exitStep(unit, line, status);
    return;
  }
  startLearnedLine();
  status = 0;
  if (s.replay == 1) {
    continueReplay(line);
    status = 1;
    exitStep(unit, line, status);
    return;
  }
  if (s.queueRead <= static_cast<int>(s.queued.size())) {
    line.assign(s.queued[static_cast<std::size_t>(s.queueRead - 1)]);
    ++s.queueRead;
    status = 1;
    exitStep(unit, line, status);
    return;
  }
  MenuStep step = MenuStep::Panels;
  if (s.listPending == 1) {
    if (nextListedItem(line)) {
      status = 1;
      exitStep(unit, line, status);
      return;
    }
    s.listPending = 0;
    const std::array<int, 1> echoNone{4};
    ECHTOL(kToolPick, echoNone, 1, {}, 0);
    if (s.terminator.used() > 0) {
      line.assign(s.terminator.view());
      status = 1;
      exitStep(unit, line, status);
      return;
    }
    step = MenuStep::Strip;
  } else {
    startRequest(line);
  }
  while (step != MenuStep::Exit) {
    if (step == MenuStep::Panels) MNUPAN();
    if (step == MenuStep::Panels || step == MenuStep::Strip) drawRequest(line);
    step = waitForMenuEvent(line, status);
  }
  exitStep(unit, line, status);
}

}  // namespace trevan
