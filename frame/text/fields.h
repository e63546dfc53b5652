// Text library, field half: routines on blank-padded text fields.
//
// Length measurement of fields (LSTNBL, FRSNBL), in-place conversions
// (TXTCNV: case, justification, hyphens, removal of characters, tabs),
// quoting of a typed text for its echo (QUOTXT), byte-order reversal
// (SWAPI4), numbers written as short texts for labels (INTTXT, REATXT),
// shortening of multi-word labels (SHRTXT) and the library's version routine
// (STKVRS). Positions count from 1 as the callers expect. None of these
// routines reports errors; each changes only the fields it is given.
#pragma once

#include <cstdint>
#include <string_view>

#include "frame/text/padded_text.h"

namespace trevan {

// Position (from 1) of the last character that is neither blank nor NUL; 0 when none.
int LSTNBL(std::string_view field);

// Position (from 1) of the first character that is neither blank nor NUL; size + 1 when none.
int FRSNBL(std::string_view field);

// Converts the field in place as the option selects: "Upper", "LOwer", "Initial", "LEft",
// "Right", "Centre" (seventh option character "L" puts an odd spare blank on the left),
// "+H" blanks to hyphens, "-H" hyphens to blanks, "X:chars" removes chars, "-T" tabs to
// blanks; any other option leaves the field unchanged.
void TXTCNV(PaddedText& field, std::string_view option);

// Writes the field quoted for echo into out: a text holding a blank is enclosed in
// apostrophes with inner apostrophes doubled, unless it is already quoted.
void QUOTXT(std::string_view field, PaddedText& out);

// Sets out to the four bytes of in in reverse order (in and out may be the same variable).
void SWAPI4(std::int32_t in, std::int32_t& out);

// Writes an integer into out by the justification's first letter: "C" centred in width,
// "R" right-justified in width, "Z" zero-filled in width, otherwise left from position 1.
// length receives the number of positions the caller should use.
void INTTXT(int value, std::string_view justification, PaddedText& out, int width, int& length);

// Writes a real number into out. Mode "P..." (pretty) picks a fixed or exponent form with
// `digits` significant digits (0 means 6) that fits the output field and drops needless
// zeros; a mode beginning "(" is itself the edit format, and a value it cannot write fills
// width positions with "*". Justification as for INTTXT ("C", "R", else left).
void REATXT(double value, std::string_view justification, std::string_view mode, int digits,
            PaddedText& out, int width, int& length);

// Shortens the words of a multi-word label in place (longest words first, none below four
// characters) until it fits width positions, when that is possible.
void SHRTXT(PaddedText& field, int width);

// Fills the six version fields of the text library: name, title, version,
// implementation update, special notes and release date.
void STKVRS(PaddedText& name, PaddedText& title, PaddedText& version, PaddedText& update,
            PaddedText& notes, PaddedText& date);

}  // namespace trevan
