// Stand-ins for routines whose modules are not built yet.
//
// Each routine here does the least that lets its callers run: option getters
// answer "not given", hooks answer "not handled", start-up routines do
// nothing. The argument lists are the final ones, so callers do not change
// when the real routine arrives. Whoever builds one of these routines
// deletes its stand-in (declaration and body) from here and declares it in
// the module's own header.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "frame/callout/invokr.h"  // REGVRS, REGRUT, INVVRS, VersionRoutine: built
#include "frame/text/padded_text.h"

namespace trevan {

// ---- Picture menus -----------------------------------------------------------

// Gives the picture menus the program name and version for the window title.
void MNUPRG(std::string_view name, std::string_view version);
// Resets the picture library and sets its parameters: device number, eye
// points (three per view), 25 integer parameters, ten reset flags, the
// vertical-axis code, 25 real parameters and the number of views.
void MNUINI(int device, std::span<const float> eyePoints, std::span<const int> intParams,
            std::span<const int> resetFlags, int verticalAxis,
            std::span<const float> realParams, int views);

// ---- Picture menus: the PICK hooks (called by the command input library) ---

// Stores the request's prompt (up to its last non-blank) followed by
// `suffix`, and `defaultText`.
void MNUPRM(std::string_view prompt, std::string_view suffix, std::string_view defaultText);
// A text, integer or real request at `unit`: the value text, the default
// flag (0 a default, -1 none) and the kind word.
void MNUTXT(int unit, std::string_view valueText, int defaultFlag, std::string_view kind);
// An alternatives request at `unit`: `count` entries of `table` in `width`
// characters, the request text, the default index (-1 none), the
// show-request-text flag and the sort flag.
void MNUALT(int unit, std::span<const std::string_view> table, int width, int count,
            std::string_view requestText, int defaultIndex, int showRequestText, int sortFlag);
// The next input line for `unit` from the picture menus; `status` 1 the
// line holds input, -1 the picture window was closed, 0 not handled.
void MNULIN(int unit, PaddedText& line, int& status);
// The request has been answered.
void MNUEND();
// Sets `flag` to 1 while the PICK interface is on, else 0.
void MNUINQ(int& flag);
// The terminal unit the hooks answer for.
void MNUUNI(int unit);
// Switches the PICK interface on (1) or off (any other value).
void MNUMOD(int onOff);

// ---- Screen-window driver ---------------------------------------------------

// Sets `result` to 27 when the user confirmed the keyboard abort (Shift+Esc),
// else 0. Built by the screen-window driver (graphics/drivers/screen); the
// declaration stays here until the command input reaches it through a hook.
void CheckAbortKey(int& result);

}  // namespace trevan
