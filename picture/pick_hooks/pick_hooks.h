// The PICK hooks: how the picture menus take the command input library's
// requests, and the set-up of the menu window.
//
// Before it reads a line the command input library hands every request to
// the picture menus: the prompt and default (MNUPRM), the kind of value
// (MNUTXT) or the list of alternatives (MNUALT), then a call that asks for
// the line itself (MNULIN, the event loop's). The hooks keep the request in
// the MenuRequest, but only while the PICK interface is on, the menu is
// ready and the request reads the terminal unit; otherwise they leave it,
// and the library reads its input units as usual.
//
// The program's start-up gives the menus its name and version (MNUPRG, for
// the window title) and resets the picture library with its parameters
// (MNUINI); its command loop switches PICK on with MNUMOD(1), which the
// first time lays out the seven menu windows and opens the window screen.
// MNUMOD with any other value switches PICK off and takes the window away;
// a later MNUMOD(1) opens it again. A run whose windows nobody could see (no
// display, and the in-memory one not chosen) leaves PICK off and says so
// on standard error.
//
// The program's start-up puts these routines in the command input
// library's hook table (pictureMenuHooks).
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "frame/cmdin/pick_hooks.h"
#include "frame/text/padded_text.h"
#include "graphics/core/arena.h"

namespace trevan {

// Characters of the MenuRequest's fields.
inline constexpr int kMenuPromptLength = 50;
inline constexpr int kMenuDefaultLength = 72;
inline constexpr int kMenuValueLength = 100;
inline constexpr int kMenuAlternativeLength = 30;
// Alternatives a request keeps at most.
inline constexpr int kMenuAlternatives = 100;
// Characters of the program name and version kept for the window title.
inline constexpr int kProgramTextLength = 10;

// One alternative of a request.
struct MenuAlternative {
  PaddedText word{kMenuAlternativeLength};  // the word, cut or blank-padded to 30
  int flag = 0;                             // 0 pickable; set: shown dimmed
};

// MenuRequest: the request being answered, as the hooks keep it.
struct MenuRequest {
  PaddedText prompt{kMenuPromptLength};         // prompt and its suffix
  PaddedText defaultText{kMenuDefaultLength};   // default line shown atop the strip
  int alternativesFlag = 0;                     // 1 when the request offers alternatives
  int valueFlag = 0;                            // 1 when it asks for a text, integer or real
  PaddedText valueKind{kMenuValueLength};       // the kind word: "Text", "Integer", "Real"
  PaddedText valueText{kMenuValueLength};       // the value offered as default
  PaddedText requestText{kMenuValueLength};     // a text an alternatives request may offer
  int showRequestText = 0;                      // 1: offer the request text as a word
  int sortFlag = 0;                             // 1: words in rank order
  int defaultIndex = 0;                         // default alternative; 0 request text, -1 none
  int alternativeCount = 0;                     // alternatives in use
  std::array<MenuAlternative, kMenuAlternatives> alternatives{};  // alternative k at [k - 1]
};

// The request being answered.
MenuRequest& menuRequest();

// PickState: the PICK switch and the menu's set-up.
struct PickState {
  int pick = 0;                 // 1 while the PICK interface is on
  int menuReady = 0;            // 1 from the first switch-on for the rest of the run
  int terminalUnit = 0;         // the unit the hooks answer for
  PaddedText programName{kProgramTextLength};     // program name for the window title
  PaddedText programVersion{kProgramTextLength};  // program version for the window title
  int firstSwitchOnDone = 0;    // 1 once the first switch-on is complete
  int savedSelectCount = 0;     // the Select item count kept while PICK is off
  std::array<int, 3> inputTools{-1, -1, -1};  // the tool the menu waits on, then -1, -1
  int windowSize = 0;           // the WINDOW-SIZE option as read
  int windowSizeStatus = 1;     // its ArgStatus
  WordHandle panelBuffer = 0;   // segment buffer of the menu's panels
  WordHandle pictureBuffer = 0; // segment buffer of the picture
};

// The PICK switch and set-up.
PickState& pickState();
// Puts the PICK state and the request back to their start. For tests.
void resetPickStateForTests();

// The hook routines.
// Stores the prompt (up to its last character that is neither blank nor
// NUL) followed by the whole suffix, and the default text; always.
void MNUPRM(std::string_view prompt, std::string_view suffix, std::string_view defaultText);
// A text, integer or real request: stored only while PICK is on, the menu
// ready and `unit` the terminal unit.
void MNUTXT(int unit, std::string_view valueText, int defaultFlag, std::string_view kind);
// An alternatives request: clears the alternatives flag, then stores the
// request as MNUTXT does (at most 100 alternatives, each cut or padded to 30).
void MNUALT(int unit, std::span<const std::string_view> table, int width, int count,
            std::string_view requestText, int defaultIndex, int showRequestText, int sortFlag);
// The request has been answered; nothing to do.
void MNUEND();
// `flag` := 1 while PICK is on, else 0.
void MNUINQ(int& flag);
// The terminal unit := `unit`.
void MNUUNI(int unit);
// Program name and version for the window title (first 10 characters each).
void MNUPRG(std::string_view name, std::string_view version);
// Resets the picture library (PICRST with the option record `resetFlags`
// and `views`), sets its device and parameters (PICPAR: `device`, one
// colour, mode 0) and its views (PICVWS).
void MNUINI(int device, std::span<const float> eyePoints, std::span<const int> intParams,
            std::span<const int> resetFlags, int verticalAxis, std::span<const float> realParams,
            int views);
// Switches the PICK interface on (1: opening the window screen with the
// menu windows when it is not open) or off (any other value: the window
// screen released).
void MNUMOD(int onOff);

// The main window's place for the first switch-on, to be applied at the
// open: 10, 125, 20, 100 percent, or by the option WINDOW-SIZE s (clamped
// to 40..100) about s percent of the screen high, centred.
void readWindowGeometry();

// The hook table of the picture menus, for the command input library.
PickHooks pictureMenuHooks();

}  // namespace trevan
