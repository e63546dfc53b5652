// Text library: run-time edit descriptors for real numbers.
//
// REATXT writes real numbers with edit descriptors chosen at run time: the
// fixed form Fw.d, the exponent forms Ew.d[Ee] and Dw.d[Ee], and the general
// form Gw.d[Ee], which takes the fixed form when the value rounded to d
// significant digits lies from 0.1 to below 10**d and the exponent form
// otherwise. A scale factor kP may come first. A value that does not fit its
// field width is written as a row of "*" of that width, as a formatted
// write does; a descriptor that cannot be used (bad syntax, an integer or
// other non-real descriptor, a scale factor that the exponent form forbids)
// is a failed write. All output is in the C locale, built from snprintf.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace trevan {

// One real edit descriptor with its scale factor.
struct RealEdit {
  char kind = 'G';  // 'F', 'E', 'D' or 'G'
  int scale = 0;    // scale factor k of a leading kP
  int width = 0;    // field width w (at least 1)
  int digits = 0;   // digits d after the point (F) or significant digits (E, D, G)
  int expDigits = -1;  // exponent digits e of a trailing Ee; -1 when not given
};

// Parses a format text "(kPXw.dEe)" with one real descriptor (blanks and a comma after
// the scale factor allowed, letters in either case); nothing when it cannot be used.
std::optional<RealEdit> parseRealEdit(std::string_view format);

// Writes value with the descriptor into exactly edit.width characters (a row of "*" when
// it does not fit); nothing when the descriptor cannot be applied to a real value.
std::optional<std::string> writeRealEdit(double value, const RealEdit& edit);

}  // namespace trevan
