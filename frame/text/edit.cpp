// Run-time edit descriptors for real numbers: parsing of a one-descriptor
// format text and writing of a value into a field of the descriptor's width.
// Digits come from snprintf in the C locale ("%e" and "%f" round the exact
// binary value), and the field layout is built here.
#include "frame/text/edit.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace trevan {
namespace {

// snprintf of one double with a precision into a std::string of any length.
std::string formatDouble(const char* pattern, int precision, double value) {
  const int n = std::snprintf(nullptr, 0, pattern, precision, value);
  if (n <= 0) return {};
  std::string out(static_cast<std::size_t>(n) + 1, '\0');
  std::snprintf(out.data(), out.size(), pattern, precision, value);
  out.resize(static_cast<std::size_t>(n));
  return out;
}

// A row of "*" as wide as the field.
std::string stars(int width) { return std::string(static_cast<std::size_t>(width), '*'); }

// True when the text holds a digit other than "0".
bool hasNonzeroDigit(std::string_view text) {
  for (char c : text) {
    if (c >= '1' && c <= '9') return true;
  }
  return false;
}

// Fits sign + body into width characters, right-justified; an optional leading "0"
// before the point is dropped when space is short; stars when it still does not fit.
std::string fitField(bool negative, std::string body, int width) {
  std::string text(negative ? 1 : 0, '-');
  text.append(body);
  if (static_cast<int>(text.size()) > width && body.size() >= 2 && body[0] == '0' &&
      body[1] == '.') {
    text.assign(negative ? 1 : 0, '-');
    text.append(body, 1);
  }
  if (static_cast<int>(text.size()) > width) return stars(width);
  return std::string(static_cast<std::size_t>(width) - text.size(), ' ') + text;
}

// Fixed form Fw.d of value (already scaled).
std::string writeFixed(double value, int width, int digits) {
  if (width < 1) return stars(width < 0 ? 0 : width);
  const std::string body = formatDouble("%#.*f", digits, std::fabs(value));
  const bool negative = std::signbit(value) && hasNonzeroDigit(body);
  return fitField(negative, body, width);
}

// Exponent form Ew.d[Ee] or Dw.d[Ee] with scale factor k; nothing when k is not allowed.
std::optional<std::string> writeExponent(double value, int width, int digits, int expDigits,
                                         int scale, char letter) {
  if (scale <= 0 ? !(scale > -digits) : !(scale < digits + 2)) return std::nullopt;
  const int significant = scale <= 0 ? digits + scale : digits + 1;
  const double magnitude = std::fabs(value);
  std::string mantissaDigits;
  int exponent = 0;
  if (magnitude == 0.0) {
    mantissaDigits.assign(static_cast<std::size_t>(significant), '0');
  } else {
    // "D.DDDe+XX": the significant digits and the decimal exponent of the first one.
    const std::string e = formatDouble("%.*e", significant - 1, magnitude);
    const std::size_t epos = e.find('e');
    for (std::size_t i = 0; i < epos; ++i) {
      if (e[i] != '.') mantissaDigits += e[i];
    }
    exponent = std::atoi(e.c_str() + epos + 1) + 1 - scale;
  }
  std::string mantissa;
  if (scale <= 0) {
    mantissa = "0." + std::string(static_cast<std::size_t>(-scale), '0') + mantissaDigits;
  } else {
    mantissa = mantissaDigits.substr(0, static_cast<std::size_t>(scale)) + "." +
               mantissaDigits.substr(static_cast<std::size_t>(scale));
  }
  const int absExponent = std::abs(exponent);
  const char sign = exponent < 0 ? '-' : '+';
  std::string digitsText = std::to_string(absExponent);
  std::string exponentText;
  if (expDigits >= 0) {
    if (static_cast<int>(digitsText.size()) > expDigits) return stars(width);
    exponentText = std::string(1, letter) + sign +
                   std::string(static_cast<std::size_t>(expDigits) - digitsText.size(), '0') +
                   digitsText;
  } else if (absExponent <= 99) {
    exponentText = std::string(1, letter) + sign + (absExponent < 10 ? "0" : "") + digitsText;
  } else if (absExponent <= 999) {
    exponentText = std::string(1, sign) + digitsText;
  } else {
    return stars(width);
  }
  const bool negative = value < 0.0;
  return fitField(negative, mantissa + exponentText, width);
}

// General form Gw.d[Ee] with scale factor k.
std::optional<std::string> writeGeneral(double value, const RealEdit& edit) {
  const int blanks = edit.expDigits < 0 ? 4 : edit.expDigits + 2;
  const int d = edit.digits;
  if (d == 0) {
    return writeExponent(value, edit.width, 0, edit.expDigits, edit.scale, 'E');
  }
  const double magnitude = std::fabs(value);
  int fixedDecimals = -1;
  if (magnitude == 0.0) {
    fixedDecimals = d - 1;
  } else {
    const std::string e = formatDouble("%.*e", d - 1, magnitude);
    const int before = std::atoi(e.c_str() + e.find('e') + 1) + 1;
    if (before >= 0 && before <= d) fixedDecimals = d - before;
  }
  if (fixedDecimals < 0) {
    return writeExponent(value, edit.width, d, edit.expDigits, edit.scale, 'E');
  }
  const std::string fixed = writeFixed(magnitude == 0.0 ? 0.0 : value, edit.width - blanks,
                                       fixedDecimals);
  if (edit.width - blanks < 1 || fixed.find('*') != std::string::npos) return stars(edit.width);
  return fixed + std::string(static_cast<std::size_t>(blanks), ' ');
}

// Reads an unsigned decimal number at text[pos]; nothing when there is no digit.
std::optional<int> readNumber(std::string_view text, std::size_t& pos) {
  if (pos >= text.size() || !std::isdigit(static_cast<unsigned char>(text[pos]))) {
    return std::nullopt;
  }
  long n = 0;
  while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) {
    n = n * 10 + (text[pos] - '0');
    if (n > 1000) return std::nullopt;  // no field of ours is that wide
    ++pos;
  }
  return static_cast<int>(n);
}

}  // namespace

std::optional<RealEdit> parseRealEdit(std::string_view format) {
  std::string t;
  for (char c : format) {
    if (c != ' ' && c != '\t' && c != '\0') t += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  if (t.size() < 3 || t.front() != '(' || t.back() != ')') return std::nullopt;
  const std::string_view body = std::string_view(t).substr(1, t.size() - 2);
  RealEdit edit;
  std::size_t pos = 0;
  // Optional scale factor kP, k possibly signed, optionally followed by a comma.
  const std::size_t p = body.find('P');
  if (p != std::string_view::npos) {
    bool negative = false;
    if (pos < body.size() && (body[pos] == '+' || body[pos] == '-')) {
      negative = body[pos] == '-';
      ++pos;
    }
    const std::optional<int> k = readNumber(body, pos);
    if (!k || pos != p) return std::nullopt;
    edit.scale = negative ? -*k : *k;
    ++pos;
    if (pos < body.size() && body[pos] == ',') ++pos;
  }
  if (pos >= body.size()) return std::nullopt;
  edit.kind = body[pos++];
  if (edit.kind != 'F' && edit.kind != 'E' && edit.kind != 'D' && edit.kind != 'G') {
    return std::nullopt;
  }
  const std::optional<int> w = readNumber(body, pos);
  if (!w || *w < 1 || pos >= body.size() || body[pos] != '.') return std::nullopt;
  ++pos;
  const std::optional<int> d = readNumber(body, pos);
  if (!d) return std::nullopt;
  edit.width = *w;
  edit.digits = *d;
  if (pos < body.size() && body[pos] == 'E' && edit.kind != 'F') {
    ++pos;
    const std::optional<int> e = readNumber(body, pos);
    if (!e || *e < 1) return std::nullopt;
    edit.expDigits = *e;
  }
  if (pos != body.size()) return std::nullopt;
  return edit;
}

std::optional<std::string> writeRealEdit(double value, const RealEdit& edit) {
  if (edit.width < 1) return std::nullopt;
  if (!std::isfinite(value)) return stars(edit.width);
  switch (edit.kind) {
    case 'F':
      return writeFixed(edit.scale == 0 ? value : value * std::pow(10.0, edit.scale), edit.width,
                        edit.digits);
    case 'E':
    case 'D':
      return writeExponent(value, edit.width, edit.digits, edit.expDigits, edit.scale, edit.kind);
    case 'G':
      return writeGeneral(value, edit);
    default:
      return std::nullopt;
  }
}

}  // namespace trevan
