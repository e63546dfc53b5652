// Fuzz target for the text library: arbitrary bytes as number texts, dates,
// typed words, wildcard patterns, edit formats, conversion options and labels.
// The routines must never crash, overrun or loop, whatever they are given.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "frame/text/cstring.h"
#include "frame/text/numbers.h"
#include "frame/text/fields.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace trevan;
  const std::string_view all(reinterpret_cast<const char*>(data), size);
  // The first half and the second half serve as two texts.
  const std::string_view a = all.substr(0, size / 2);
  const std::string_view b = all.substr(size / 2);

  double d = 0.0;
  TextToDouble(all, d);
  int i = 0;
  TextToInt(all, i);
  int day = 0, month = 0, year = 0;
  ParseDate(all, day, month, year);
  TidyNumberText(all);

  StrAbbrevMatch(a, b);
  StrWildMatch(a.substr(0, 64), b, 0);
  StrNaturalCompare(a, b);
  int position = 0;
  while (StrNextToken(all, '\'', position)) {
  }

  PaddedText out(static_cast<std::size_t>(size % 40));
  int length = 0;
  REATXT(d, "Left", a, static_cast<int>(size % 40), out, static_cast<int>(size % 50), length);
  REATXT(static_cast<double>(i) * 1.5e-3, "C", "Pretty", static_cast<int>(size % 40), out,
         static_cast<int>(size % 50), length);
  INTTXT(i, b, out, static_cast<int>(size % 50) - 5, length);

  PaddedText field = PaddedText::of(b);
  TXTCNV(field, a);
  SHRTXT(field, static_cast<int>(size % 30));
  QUOTXT(all, out);
  return 0;
}
