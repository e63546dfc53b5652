// Text library, CString half: numbers and dates as texts.
//
// Texts to numbers by a strict grammar in the C locale: an optional sign,
// digits with an optional decimal point, an optional exponent introduced by
// E or D (either case); nothing but white space may follow, nothing may
// precede, and hexadecimal, infinities and NaNs are not numbers. Numbers to
// short texts that always read as reals ("12.0", "1.0e+05"), through a
// printf-style format per precision. Dates in the form DD-MON-YYYY, and text
// dates with English or Danish month names. Conversions report success as 1
// and leave their result unchanged on failure.
#pragma once

#include "frame/text/cstring.h"

namespace trevan {

// Converts a number text to a double; 1 on success.
int TextToDouble(CStringRef text, double& value);
// TextToDouble, then the value must lie strictly within the single-precision range.
int TextToReal(CStringRef text, float& value);
// TextToDouble, then the value must be whole and lie strictly between -2147483647 and
// 2147483647.
int TextToInt(CStringRef text, int& value);
// Reads a date "day sep month sep year" (month as number 1-12 or the start of an English
// or Danish month name); 1 when all three parts were found.
int ParseDate(CStringRef text, int& day, int& month, int& year);

// Decimal digits of the integer, "-" in front of a negative one.
std::string IntToText(int value);
// Sets the format for single-precision values: one printf conversion for a double
// (flags, width, precision and one of e E f F g G); null, or a format that is not one
// such conversion, sets the default "%.14g".
void SetRealFormat(CStringRef format);
// SetRealFormat for double-precision values.
void SetDoubleFormat(CStringRef format);
// The value written with the single-precision format and tidied.
std::string RealToText(double value);
// The value written with the double-precision format and tidied.
std::string DoubleToText(double value);
// Tidies a number text: needless zeros after the point go, a real always shows a point
// and a digit after it, and an all-zero exponent goes ("12" gives "12.0").
CString TidyNumberText(CStringRef text);
// The date as DD-MON-YYYY; null when the day is not 1-31, the month not 1-12 or the year
// not above 0.
CString DateText(int day, int month, int year);

// Returns the number formats to their unset start state.
void resetNumberFormatsForTests();

}  // namespace trevan
