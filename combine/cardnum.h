// Number fields of formatted loads interface files.
//
// A value of a formatted card occupies 16 columns. It is read the way a
// Fortran run time reads an E16.8 field with blanks ignored: an optional
// sign, digits with or without a decimal point (eight implied decimal places
// without one), an optional exponent written with E, D, e or d, or with its
// sign alone ("1.5+02"); an all-blank field is 0. Anything else is an input
// conversion error. Values are written right-aligned in 16 columns in the
// form of C's "%16.8E" (one digit before the point, eight after, an exponent
// of a sign and two digits). Both directions are exact: reading rounds the
// decimal value correctly to single precision, writing prints the exact
// decimal value of the single-precision number rounded to nine digits.
#pragma once

#include <string_view>

namespace trevan {

// Width of a value field of a formatted card.
inline constexpr int kCardFieldWidth = 16;

// Reads the value field `field` into `value`. Returns 0, or 64 (input
// conversion error) when the field is not a number or its value lies
// beyond the range of a single-precision real; `value` is then 0.
int parseCardReal(std::string_view field, float& value);

// parseCardReal, telling also whether formatCardReal(value) writes exactly
// the 16 characters of `field` (so a writer may copy the field instead).
int parseCardField(std::string_view field, float& value, bool& writesBack);

// Writes `value` into out[0..15] as "%16.8E" writes it (not-a-number and
// infinities as "NaN", "Infinity" and "-Infinity", right-aligned).
void formatCardReal(float value, char* out);

}  // namespace trevan
