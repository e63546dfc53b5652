// The picture-menu event loop: the input line of each request, from typed
// keys or a picked word in the picture window.
//
// MNULIN is the hook through which the command input library gets a line
// while the PICK interface is on. One call returns one line. It first
// serves what is pending (a learned button being replayed, queued lines, a
// list of picked items); otherwise it draws the menu (button panels, the
// text-input strip, the word list) and waits on the window screen's
// keyboard-and-pointer tool until one event gives a line: typed text ended
// by Enter, a picked word, a picked button, or a window closed (-1).
//
// While it waits, window-state reporting is on, also while a line is being
// typed: a resize lays the windows out again and redraws the menu keeping
// the typed text, a repaint redraws the window concerned, a close returns
// -1, and a button release picks. Typed characters above 127 and, inside an
// entry, control characters other than the menu keys are ignored; an entry
// stops growing at the line's 512 characters.
//
// Learn records the lines returned between its first and second pick (a
// new learned line for each command, the answers appended with a blank
// between them; a text that no longer fits starts a further line) and adds
// them as a learned button, whose pick replays them one line per call.
// Recording stops at the 200 lines of the learned-line store; with 60
// buttons Learn does not start.
//
// The picture area's items are picked by the pointer: a hover collects the
// items under it and shows their texts in the strip; button 1 returns an
// item's text, button 2 cycles through the items under the pointer,
// highlighting each. The application's picture routines "PICT-REDRAW",
// "PICT-PRINT" and "PICT-DRAWRUT" are called by name; a name nobody
// registered does nothing.
//
// The point, polygon and rectangle input modes of the picture area are not
// built: nothing switches them on. The queued lines and the list of picked
// items they would fill are still served first (tests fill them).
//
// The files: menu_loop.cpp (the order of work of one call, replay, queue,
// list, the exit step and the learned lines), menu_events.cpp (the wait and
// the events, typed text, button codes, Learn's name) and menu_items.cpp
// (hover and the picks of the picture area).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "frame/text/padded_text.h"

namespace trevan {

// Characters of an input line.
inline constexpr int kMenuLineLength = 512;
// Characters of a queued line.
inline constexpr int kQueuedLineLength = 72;
// Characters of the hover text.
inline constexpr int kHoverTextLength = 80;
// Integers and reals of one wait's event record.
inline constexpr int kEventIntegers = 70;
inline constexpr int kEventReals = 4;
// Names of one hit taken from a pick (segment number, then the names).
inline constexpr int kPickNames = 8;

// MenuLoopState: what MNULIN keeps between calls.
struct MenuLoopState {
  int editLength = 0;                    // characters typed so far into the line
  int stripSegment = 2;                  // segment of the text-input strip
  int learning = 0;                      // 1 while Learn records
  PaddedText learnedName{8};             // name of the button being learned
  std::vector<PaddedText> learnedLines;  // lines recorded so far (80 characters each)
  int learnedPosition = 1;               // column where the next text goes in the last line
  int learnedFull = 0;                   // 1: the store is full, nothing more is recorded
  int replay = 0;                        // 1 while a learned button is being replayed
  int replayIndex = 0;                   // next learned line to replay
  int lastReplay = 0;                    // last learned line of the replay
  std::vector<std::string> queued;       // queued lines (72 characters each)
  int queueRead = 4;                     // next queued line to return (1-based)
  int listPending = 0;                   // 1 while picked items are returned one per call
  int hitTable = 0;                      // keyed table: items under the pointer (data 3 words)
  int pickedTable = 0;                   // keyed table: items returned or highlighted
  std::array<int, kPickNames + 2> hit{}; // names of the last hit: segment, name 1, name 2, ...
  std::array<int, kEventIntegers> event{};     // the last event: value, kind, modifiers, down, ...
  std::array<float, kEventReals> eventReals{}; // its pointer x, y and two further reals
  int window = 0;                        // device window of the last input
  float hoverX = 0;                      // where the last hover started, x
  float hoverY = 0;                      // and y
  int hover = 0;                         // 1 while the event is a hover (per call)
  int cycle = 0;                         // button-2 cycle count
  int redrawRequest = 0;                 // 1: call "PICT-REDRAW" at the next drawing
  int highlighted = 0;                   // 1 while an item is highlighted
  int highlightedItem = 0;               // the highlighted item's key
  int highlightedSegment = 0;            // its segment
  int printPick = 0;                     // 1: picks in the picture area print
  PaddedText listEntry{8};               // entry last picked in a list box
  PaddedText terminator{8};              // line after a list of picked items; blank none
};

// The event loop's state.
MenuLoopState& menuLoop();
// Frees its tables and puts it back to its start. For tests.
void resetMenuLoopForTests();

// The next input line for `unit` from the picture window; `status` 1 the
// line holds input, -1 the picture window was closed, 0 not handled.
void MNULIN(int unit, PaddedText& line, int& status);
// Switches the input modes of the picture area off, blanks the terminator
// and list texts and forgets the picked-item table.
void resetMenuLoop();
// Frees and forgets the picked-item table; no item is highlighted.
void forgetPickedItems();

// ---- Internal routines ---------------------------------------------------------

// Where a call goes on after an event.
enum class MenuStep {
  Panels,  // draw the panels, the strip and the word list, then wait
  Strip,   // draw the strip and the word list, then wait
  Wait,    // wait for the next event
  Exit,    // return the line
};

// Waits for one event and handles it (the line and status are the call's).
MenuStep waitForMenuEvent(PaddedText& line, int& status);
// A hover in the picture area: the texts of the selected items under the
// pointer in the strip.
void menuHover();
// A pick with button `button` (1 or 2) in the picture area.
MenuStep pictureAreaPick(int button, PaddedText& line, int& status);
// On the window screen, makes the pick tool's sampled position the last
// event's pointer (`on`), or the pointer at the time of the read again: a
// pick then takes the place of the click, and the keys typed after it stay
// queued for the next wait instead of being taken with the sample.
void samplePickAtEvent(bool on);
// Sets the cursor `shape` in the menu windows 1 to 7.
void setMenuCursors(int shape);
// Starts the replay of learned button `button`: its first line into
// `line`; the further lines come one a call.
void startReplay(int button, PaddedText& line);

}  // namespace trevan
