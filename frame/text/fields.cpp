// Text library, field half: lengths, in-place conversions, quoting for echo,
// byte-order reversal, integers and reals as label texts, label shortening
// and the library's version record.
#include "frame/text/fields.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "frame/text/edit.h"

namespace trevan {
namespace {

// Characters that count as blank for the length routines.
bool isBlankOrNul(char c) { return c == ' ' || c == '\0'; }

char upperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Moves positions f..l (0-based, inclusive) of the field so that they start at `to`,
// blanking the positions they leave.
void moveText(PaddedText& field, int f, int l, int to) {
  if (to == f) return;
  const std::string text(field.view().substr(static_cast<std::size_t>(f),
                                             static_cast<std::size_t>(l - f + 1)));
  for (int i = f; i <= l; ++i) field[static_cast<std::size_t>(i)] = ' ';
  field.put(static_cast<std::size_t>(to), text);
}

// Places `text` into out by the justification's first letter: "C" centred and "R" right-
// justified in width positions (length = width), otherwise from position 1 (length = its
// size). The output is blanked first; width is limited to the output field, and a text
// longer than width in "C" or "R" gives width "*" characters.
void placeText(std::string_view text, std::string_view justification, PaddedText& out,
               int width, int& length) {
  out.blank();
  const int size = static_cast<int>(out.size());
  width = std::clamp(width, 0, size);
  const int k = static_cast<int>(text.size());
  const char j = justification.empty() ? ' ' : upperAscii(justification[0]);
  if (j == 'C' || j == 'R') {
    length = width;
    if (k > width) {
      out.put(0, std::string(static_cast<std::size_t>(width), '*'));
      return;
    }
    const int start = j == 'C' ? (width - k) / 2 : width - k;
    out.put(static_cast<std::size_t>(start), text);
    return;
  }
  out.put(0, text);
  length = std::min(k, size);
}

// REATXT's pretty form with the given significant digits: the edit text chosen to fit an
// output field of m positions, tidied. Empty when the edit could not be made.
std::string prettyReal(double value, int digits, int m) {
  const bool negative = value < 0.0;
  const double magnitude = std::fabs(value);
  int d = digits;
  bool fixed = magnitude == 0.0 || (magnitude >= 0.1 && magnitude <= std::pow(10.0, d));
  int width = 0;
  if (fixed) {
    width = std::min(m + (negative ? 5 : 4), 24);
    d = std::min(d, width - (negative ? 5 : 4));
    if (std::pow(10.0, std::max(d, 0)) < magnitude) fixed = false;
  }
  if (!fixed) {
    width = std::min(m, 24);
    d = std::min(d, width - (negative ? 7 : 6));
  }
  d = std::max(d, 0);
  if (width < 1) return std::string();
  RealEdit edit;
  edit.kind = 'G';
  edit.scale = 1;
  edit.width = width;
  edit.digits = d;
  const std::optional<std::string> written = writeRealEdit(value, edit);
  if (!written) return std::string();
  std::string work = *written;
  work.resize(24, ' ');
  // A zero exponent says nothing.
  const std::size_t zeroExp = work.find("E+00");
  if (zeroExp != std::string::npos && zeroExp < 21) work.erase(zeroExp, 4);
  const std::size_t first = work.find_first_not_of(' ');
  if (first == std::string::npos) return std::string();
  const std::size_t last = work.find_last_not_of(' ');
  std::string text = work.substr(first, last - first + 1);
  // Drop needless zeros of the mantissa, keeping one digit after the point.
  const std::size_t point = text.find('.');
  if (point == std::string::npos) return text;
  std::size_t end = point + 1;  // end of the mantissa
  while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
  std::size_t keep = std::min(point + 2, end);
  for (std::size_t i = point + 2; i < end; ++i) {
    if (text[i] != '0') keep = i + 1;
  }
  return text.substr(0, keep) + text.substr(end);
}

}  // namespace

int LSTNBL(std::string_view field) {
  std::size_t n = field.size();
  while (n > 0 && isBlankOrNul(field[n - 1])) --n;
  return static_cast<int>(n);
}

int FRSNBL(std::string_view field) {
  std::size_t i = 0;
  while (i < field.size() && isBlankOrNul(field[i])) ++i;
  return static_cast<int>(i) + 1;
}

void TXTCNV(PaddedText& field, std::string_view option) {
  const char o1 = option.size() > 0 ? upperAscii(option[0]) : ' ';
  const char o2 = option.size() > 1 ? upperAscii(option[1]) : ' ';
  const int n = static_cast<int>(field.size());
  const int f = FRSNBL(field) - 1;  // 0-based first and last characters in use
  const int l = LSTNBL(field) - 1;
  const bool hasText = l >= 0;

  if (o1 == 'U') {
    for (int i = 0; i < n; ++i) field[i] = upperAscii(field[i]);
  } else if (o1 == 'L' && o2 == 'O') {
    for (int i = 0; i < n; ++i) field[i] = lowerAscii(field[i]);
  } else if (o1 == 'I') {
    for (int i = 0; i < n; ++i) {
      if (field[i] >= 'a' && field[i] <= 'z') return;
    }
    for (int i = n - 1; i >= 1; --i) {
      if (field[i - 1] != ' ') field[i] = lowerAscii(field[i]);
    }
  } else if (o1 == 'L' && o2 == 'E') {
    if (hasText && f >= 1) moveText(field, f, l, 0);
  } else if (o1 == 'R') {
    if (hasText && l < n - 1) moveText(field, f, l, n - 1 - (l - f));
  } else if (o1 == 'C') {
    if (!hasText) return;
    const int spare = n - (l - f + 1);
    int start = spare / 2;
    if (spare % 2 == 1 && option.size() >= 7 && upperAscii(option[6]) == 'L') ++start;
    moveText(field, f, l, start);
  } else if (o1 == '+' && o2 == 'H') {
    for (int i = f + 1; i < l; ++i) {
      if (field[i] == ' ') field[i] = '-';
    }
  } else if (o1 == '-' && o2 == 'H') {
    for (int i = f + 1; i < l; ++i) {
      if (field[i] == '-') field[i] = ' ';
    }
  } else if (o1 == 'X' && o2 == ':') {
    const std::string_view remove = option.substr(2);
    std::string kept;
    for (int i = 0; i < n; ++i) {
      if (remove.find(field[i]) == std::string_view::npos) kept += field[i];
    }
    field.assign(kept);
  } else if (o1 == '-' && o2 == 'T') {
    for (int i = f; i <= l; ++i) {
      if (field[i] == '\t') field[i] = ' ';
    }
  }
}

void QUOTXT(std::string_view field, PaddedText& out) {
  const int l = LSTNBL(field);
  const int f = FRSNBL(field);
  if (l > 0 && field[l - 1] == '\'' && field[f - 1] == '\'') {
    out.assign(field);
    return;
  }
  const std::string_view used = field.substr(0, static_cast<std::size_t>(l));
  if (used.find(' ') == std::string_view::npos) {
    out.assign(field);
    return;
  }
  std::string quoted = "'";
  for (char c : used) {
    quoted += c;
    if (c == '\'') quoted += '\'';
  }
  quoted += '\'';
  out.assign(quoted);
}

void SWAPI4(std::int32_t in, std::int32_t& out) {
  const auto u = static_cast<std::uint32_t>(in);
  const std::uint32_t r = (u >> 24) | ((u >> 8) & 0x0000FF00u) | ((u << 8) & 0x00FF0000u) |
                          (u << 24);
  out = static_cast<std::int32_t>(r);
}

void INTTXT(int value, std::string_view justification, PaddedText& out, int width,
            int& length) {
  const std::string digits = std::to_string(value);
  const char j = justification.empty() ? ' ' : upperAscii(justification[0]);
  if (j != 'Z') {
    placeText(digits, justification, out, width, length);
    return;
  }
  out.blank();
  width = std::clamp(width, 0, static_cast<int>(out.size()));
  length = width;
  const bool negative = value < 0;
  const std::string magnitude =
      std::to_string(negative ? -static_cast<long long>(value) : static_cast<long long>(value));
  const int room = width - (negative ? 1 : 0);
  if (static_cast<int>(magnitude.size()) > room) {
    out.put(0, std::string(static_cast<std::size_t>(width), '*'));
    return;
  }
  std::string text = negative ? "-" : "";
  text += std::string(static_cast<std::size_t>(room) - magnitude.size(), '0') + magnitude;
  out.put(0, text);
}

void REATXT(double value, std::string_view justification, std::string_view mode, int digits,
            PaddedText& out, int width, int& length) {
  const char kind = mode.empty() ? ' ' : mode[0];
  std::string text;
  if (kind == '(') {
    const std::optional<RealEdit> edit = parseRealEdit(mode);
    std::optional<std::string> written;
    if (edit && edit->width <= 24) written = writeRealEdit(value, *edit);
    if (!written) {
      out.blank();
      width = std::clamp(width, 0, static_cast<int>(out.size()));
      out.put(0, std::string(static_cast<std::size_t>(width), '*'));
      length = width;
      return;
    }
    const std::size_t first = written->find_first_not_of(' ');
    const std::size_t last = written->find_last_not_of(' ');
    if (first != std::string::npos) text = written->substr(first, last - first + 1);
  } else {
    // The pretty form, also for any other mode. Should the chosen edit not fit its field
    // (it can need one position more than it has), fewer digits are tried.
    int d = digits == 0 ? 6 : std::min(digits, 35);
    const int m = static_cast<int>(out.size());
    for (;;) {
      text = prettyReal(value, d, m);
      if (text.find('*') == std::string::npos || d <= 0) break;
      --d;
    }
  }
  placeText(text, justification, out, width, length);
}

void SHRTXT(PaddedText& field, int width) {
  const int l = LSTNBL(field);
  if (l <= width) return;
  // Words: runs of characters other than blank and hyphen, at most ten, the tenth
  // running to the end of the text in use.
  struct Word {
    int start;   // 0-based start in the field
    int length;  // original length
    int kept;    // length after shortening
  };
  std::vector<Word> words;
  int i = 0;
  while (i < l) {
    while (i < l && (field[i] == ' ' || field[i] == '-')) ++i;
    if (i >= l) break;
    const int start = i;
    if (words.size() == 9) {
      i = l;
    } else {
      while (i < l && field[i] != ' ' && field[i] != '-') ++i;
    }
    words.push_back({start, i - start, i - start});
  }
  if (words.size() < 2) return;

  std::vector<std::size_t> order;  // candidates, longest first, text order within a length
  for (std::size_t w = 0; w < words.size(); ++w) {
    if (words[w].length > 4) order.push_back(w);
  }
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return words[a].length > words[b].length;
  });

  int excess = l - width;
  while (!order.empty()) {
    const int current = words[order[0]].kept;
    std::size_t g = 1;
    while (g < order.size() && words[order[g]].kept == current) ++g;
    const int floor = g < order.size() ? std::max(words[order[g]].kept, 4) : 4;
    const int removable = static_cast<int>(g) * (current - floor);
    if (removable <= 0) break;  // the group cannot be cut further
    if (removable >= excess) {
      const int each = excess / static_cast<int>(g);
      const std::size_t more = static_cast<std::size_t>(excess % static_cast<int>(g));
      for (std::size_t k = 0; k < g; ++k) {
        words[order[k]].kept -= each + (k >= g - more ? 1 : 0);
      }
      break;
    }
    for (std::size_t k = 0; k < g; ++k) words[order[k]].kept = floor;
    excess -= removable;
  }

  // Close up the shortened words with their separators.
  std::string text;
  int pos = 0;
  for (const Word& w : words) {
    text.append(field.view().substr(static_cast<std::size_t>(pos),
                                    static_cast<std::size_t>(w.start - pos)));
    text.append(field.view().substr(static_cast<std::size_t>(w.start),
                                    static_cast<std::size_t>(w.kept)));
    pos = w.start + w.length;
  }
  text.append(field.view().substr(static_cast<std::size_t>(pos),
                                  static_cast<std::size_t>(l - pos)));
  field.assign(text);
}

void STKVRS(PaddedText& name, PaddedText& title, PaddedText& version, PaddedText& update,
            PaddedText& notes, PaddedText& date) {
  name.assign("STRAKT");
  title.assign("Text handling routines");
  version.assign("2.5-01");
  update.blank();
  notes.blank();
  date.assign("10-FEB-2004");
}

}  // namespace trevan
