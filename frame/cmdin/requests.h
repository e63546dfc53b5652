// Command input library: the requests by which the program asks its user.
//
// NXTCOM asks for a command of a table (HELP is added), NXTALT for one of a
// table of alternatives, NXTTXT for a text, NXTINT for an integer and NXTREA
// for a real. Each writes its prompt with the default, takes one token,
// accepts a unique abbreviation ("C-I-F" for COMMAND-INPUT-FILE), the
// default (empty answer, ",", ";"), short help ("?") and the abort key
// (".."), and asks again after an illegal answer up to the maximum tries.
// After every request the caller calls CHKABT, which also looks for the
// keyboard abort; when it returns 1 the caller goes back to its command
// prompt. Numbers are read by a strict decimal grammar: optional sign,
// digits, optional decimal point, optional exponent with E or D.
#pragma once

#include <span>
#include <string_view>

#include "frame/text/padded_text.h"

namespace trevan {

// 1 when `typed` abbreviates `full` (case-insensitive, hyphen-wise), else 0.
int ABBONE(std::string_view typed, std::string_view full);

// The index (from 1) of the entry of `table` that `typed` names: an exact
// match wins, else the single entry it abbreviates; 0 for none, minus the
// number of matches when ambiguous. Entries are taken in `width` characters.
int ABBTAB(std::string_view typed, std::span<const std::string_view> table, int width);

// The decimal number in `text`; `status` 0 when read, -3 for a control
// character, else a conversion error status. An all-blank text is 0.
double TXTNUM(std::string_view text, int& status);
// The integer in `text`; `status` -1 above the integer limit (the limit with
// the sign is returned), -2 with a fraction (cut toward zero), else as TXTNUM.
int TXTINT(std::string_view text, int& status);
// The real in `text`; `status` as TXTNUM.
double TXTREA(std::string_view text, int& status);
// `value` as a short text with 7 significant digits into `text`.
void RTOTXT(double value, PaddedText& text);

// Asks for a command of `table` (entries taken in `width` characters):
// `index` gets its number from 1, -1 when the input gave up, 0 otherwise
// (the caller's CHKABT then returns 1 and it asks again).
void NXTCOM(int& index, std::string_view prompt, std::span<const std::string_view> table,
            int width);

// Asks for one alternative of `table` (entries of `width` characters) with
// the default `defaultIndex` (from 1); `index` gets the chosen number.
void NXTALT(int& index, int defaultIndex, std::string_view prompt,
            std::span<const std::string_view> table, int width);

// Asks for a text into `text`. `count` in: the most characters taken (the
// field's length when 0 or more than it); out: the number of characters given.
void NXTTXT(PaddedText& text, int& count, std::string_view defaultText, std::string_view prompt);

// Asks for an integer with the default `defaultValue`.
void NXTINT(int& value, int defaultValue, std::string_view prompt);
// NXTINT whose answer must lie in `lowest` to `highest`: any other integer
// is an illegal answer, refused with the reason `outOfRange` (the default
// must lie in the range).
void NXTINT(int& value, int defaultValue, std::string_view prompt, int lowest, int highest,
            std::string_view outOfRange);

// Asks for a real with the default `defaultValue`.
void NXTREA(double& value, double defaultValue, std::string_view prompt);

// 1 when the last request was aborted (by the abort key, the keyboard abort
// or too many illegal answers), else 0. Call it after every request.
int CHKABT();

}  // namespace trevan
