// PaddedText and the boundary conversions between fields and CStrings.
#include "frame/text/padded_text.h"

namespace trevan {

std::size_t usedLength(std::string_view text) {
  std::size_t n = text.size();
  while (n > 0 && (text[n - 1] == ' ' || text[n - 1] == '\0')) --n;
  return n;
}

std::string_view trimBlanks(std::string_view text) { return text.substr(0, usedLength(text)); }

std::size_t PaddedText::used() const { return usedLength(buf_); }

void PaddedText::assign(std::string_view text) {
  // At most the field's length is copied and the rest is blank-filled; a field of 4 given X
  // becomes X and three blanks.
  const std::size_t n = text.size() < buf_.size() ? text.size() : buf_.size();
  buf_.replace(0, n, text.substr(0, n));
  buf_.replace(n, buf_.size() - n, buf_.size() - n, ' ');
}

void PaddedText::put(std::size_t pos, std::string_view text) {
  if (pos >= buf_.size()) return;
  // Unlike assign, put leaves the characters after the written text as they were; a position at or
  // past the end writes nothing, and put(2, "YZW") on four characters writes only YZ.
  const std::size_t n = text.size() < buf_.size() - pos ? text.size() : buf_.size() - pos;
  buf_.replace(pos, n, text.substr(0, n));
}

std::string toCString(std::string_view field) { return std::string(trimBlanks(field)); }

void fromCString(std::string_view cstring, PaddedText& field) { field.assign(cstring); }

}  // namespace trevan
