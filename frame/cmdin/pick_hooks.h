// The picture-menu hooks: how the command input library and the program's
// start-up reach the picture menus, which lie in a layer above the frame.
//
// The command input library hands every request to the picture menus
// before it reads a line (prompt and default, kind of value or the list of
// alternatives, then a call that asks for the line itself), and the
// start-up gives the menus the program's name and their parameters. The
// frame cannot call the picture layer, so it calls through this table,
// which the program's start-up fills with the picture menus' routines.
// Until then every hook does the least: it stores nothing, answers "not
// handled" (MNULIN status 0) and "PICK off" (MNUINQ flag 0), so the library
// reads its input units as usual.
#pragma once

#include <span>
#include <string_view>

#include "frame/text/padded_text.h"

namespace trevan {

// The picture-menu routines the frame calls, one member per routine.
struct PickHooks {
  // Stores the request's prompt (up to its last non-blank) followed by
  // `suffix`, and `defaultText`.
  void (*MNUPRM)(std::string_view prompt, std::string_view suffix, std::string_view defaultText);
  // A text, integer or real request at `unit`: the value text, the default
  // flag (0 a default, -1 none) and the kind word.
  void (*MNUTXT)(int unit, std::string_view valueText, int defaultFlag, std::string_view kind);
  // An alternatives request at `unit`: `count` entries of `table` in
  // `width` characters, the request text, the default index (-1 none), the
  // show-request-text flag and the sort flag.
  void (*MNUALT)(int unit, std::span<const std::string_view> table, int width, int count,
                 std::string_view requestText, int defaultIndex, int showRequestText,
                 int sortFlag);
  // The next input line for `unit` from the picture menus; `status` 1 the
  // line holds input, -1 the picture window was closed, 0 not handled.
  void (*MNULIN)(int unit, PaddedText& line, int& status);
  // The request has been answered.
  void (*MNUEND)();
  // Sets `flag` to 1 while the PICK interface is on, else 0.
  void (*MNUINQ)(int& flag);
  // The terminal unit the hooks answer for.
  void (*MNUUNI)(int unit);
  // Switches the PICK interface on (1) or off (any other value).
  void (*MNUMOD)(int onOff);
  // Resets the picture library and sets its parameters: device number, eye
  // points (three per view), 25 integer parameters, ten reset flags, the
  // vertical-axis code, 25 real parameters and the number of views.
  void (*MNUINI)(int device, std::span<const float> eyePoints, std::span<const int> intParams,
                 std::span<const int> resetFlags, int verticalAxis,
                 std::span<const float> realParams, int views);
  // Gives the picture menus the program name and version for the window title.
  void (*MNUPRG)(std::string_view name, std::string_view version);
};

// The hooks that do the least (no picture menus).
PickHooks defaultPickHooks();
// The hooks in force.
const PickHooks& pickHooks();
// Puts `hooks` in force; a null member keeps the default of that hook.
void setPickHooks(const PickHooks& hooks);
// Puts the default hooks back in force. For tests.
void resetPickHooksForTests();

}  // namespace trevan
