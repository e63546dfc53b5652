// Text library, CString half: texts to numbers and dates, numbers and dates
// to texts. Owns the two number formats (one struct, reset for tests).
#include "frame/text/numbers.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <locale.h>

namespace trevan {
namespace {

// The formats with which RealToText and DoubleToText write numbers.
struct NumberFormats {
  CString realFormat;    // format for single-precision values; null until set
  CString doubleFormat;  // format for double-precision values; null until set
};

NumberFormats& numberFormats() {
  static NumberFormats formats;
  return formats;
}

bool isWhite(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

char upperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Length of the number at the start of text by the grammar
// [sign] (digits [. digits*] | . digits) [(e|E|d|D) [sign] digits]; 0 when there is none.
std::size_t numberLength(std::string_view text) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  std::size_t mantissaDigits = 0;
  while (i < text.size() && isDigit(text[i])) ++i, ++mantissaDigits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && isDigit(text[i])) ++i, ++mantissaDigits;
  }
  if (mantissaDigits == 0) return 0;
  if (i < text.size() && (upperAscii(text[i]) == 'E' || upperAscii(text[i]) == 'D')) {
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    const std::size_t digitsStart = j;
    while (j < text.size() && isDigit(text[j])) ++j;
    if (j == digitsStart) return 0;  // an exponent letter without digits
    i = j;
  }
  return i;
}

// Reads a validated number text in the C locale, whatever the process locale is.
double readNumber(const std::string& number) {
  static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  if (cLocale != static_cast<locale_t>(0)) return strtod_l(number.c_str(), nullptr, cLocale);
  return std::strtod(number.c_str(), nullptr);
}

// Default format: precision from the double-precision epsilon as a decimal power.
std::string defaultFormat() {
  int k = 1;
  while (1.0 + std::pow(10.0, -k) != 1.0) ++k;
  const int p = k - 1 > 1 ? k - 2 : k - 1;
  return "%." + std::to_string(p) + "g";
}

// True when format is literal text (with "%%") around exactly one conversion of a double:
// flags, width, precision, an optional "l", then e, E, f, F, g or G.
bool isDoubleFormat(std::string_view format) {
  int conversions = 0;
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') continue;
    ++i;
    if (i < format.size() && format[i] == '%') continue;
    while (i < format.size() && std::string_view("-+ #0").find(format[i]) != std::string_view::npos) ++i;
    while (i < format.size() && isDigit(format[i])) ++i;
    if (i < format.size() && format[i] == '.') {
      ++i;
      while (i < format.size() && isDigit(format[i])) ++i;
    }
    if (i < format.size() && format[i] == 'l') ++i;
    if (i >= format.size() || std::string_view("eEfFgG").find(format[i]) == std::string_view::npos) {
      return false;
    }
    ++conversions;
  }
  return conversions == 1;
}

void setFormat(CString& slot, CStringRef format) {
  if (!format.isNull() && isDoubleFormat(format.view())) {
    slot = std::string(format.view());
  } else {
    slot = defaultFormat();
  }
}

// The value written with the format (setting the default first when it is unset), tidied.
std::string writeNumber(CString& slot, double value) {
  if (!slot) slot = defaultFormat();
  const std::string& format = *slot;
  // The format was checked to hold exactly one conversion of a double.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  const int n = std::snprintf(nullptr, 0, format.c_str(), value);
  std::string text(n > 0 ? static_cast<std::size_t>(n) + 1 : 1, '\0');
  if (n > 0) std::snprintf(text.data(), text.size(), format.c_str(), value);
#pragma GCC diagnostic pop
  text.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  return *TidyNumberText(text);
}

// Month names in the order they are tried; a word that begins a name gives its month.
struct MonthName {
  const char* name;  // English or Danish name in capitals
  int month;         // 1 to 12
};
constexpr MonthName kMonthNames[] = {
    {"JANUARY", 1}, {"FEBRUARY", 2}, {"MARCH", 3},    {"MARTS", 3},   {"APRIL", 4},
    {"MAY", 5},     {"MAJ", 5},      {"JUNE", 6},     {"JUNI", 6},    {"JULY", 7},
    {"JULI", 7},    {"AUGUST", 8},   {"SEPTEMBER", 9}, {"OCTOBER", 10}, {"OKTOBER", 10},
    {"NOVEMBER", 11}, {"DECEMBER", 12},
};

}  // namespace

int TextToDouble(CStringRef text, double& value) {
  if (text.isNull()) return 0;
  const std::string_view v = text.view();
  if (v.empty()) return 0;
  const char first = v.front();
  if (!isDigit(first) && first != '.' && first != '+' && first != '-') return 0;
  const std::size_t length = numberLength(v);
  if (length == 0) return 0;
  for (std::size_t i = length; i < v.size(); ++i) {
    if (!isWhite(v[i])) return 0;
  }
  std::string number(v.substr(0, length));
  for (char& c : number) {
    if (c == 'd' || c == 'D') c = 'e';
  }
  const double result = readNumber(number);
  if (!(result > -DBL_MAX && result < DBL_MAX)) return 0;
  value = result;
  return 1;
}

int TextToReal(CStringRef text, float& value) {
  double d = 0.0;
  if (TextToDouble(text, d) != 1) return 0;
  if (!(d > -3.4028235e38 && d < 3.4028235e38)) return 0;
  value = static_cast<float>(d);
  return 1;
}

int TextToInt(CStringRef text, int& value) {
  double d = 0.0;
  if (TextToDouble(text, d) != 1) return 0;
  if (std::trunc(d) != d || !(d > -2147483647.0 && d < 2147483647.0)) return 0;
  value = static_cast<int>(d);
  return 1;
}

int ParseDate(CStringRef text, int& day, int& month, int& year) {
  if (text.isNull()) return 0;
  std::string_view v = text.view();
  while (!v.empty() && isWhite(v.front())) v.remove_prefix(1);
  while (!v.empty() && isWhite(v.back())) v.remove_suffix(1);
  std::string t(v);
  for (char& c : t) c = upperAscii(c);

  std::size_t i = 0;
  while (i < t.size() && isDigit(t[i])) ++i;
  int d = 0;
  if (i == 0 || TextToInt(t.substr(0, i), d) != 1) return 0;
  if (i >= t.size()) return 0;
  ++i;  // the separator

  const std::size_t monthStart = i;
  bool allDigits = true;
  while (i < t.size() && (isDigit(t[i]) || (t[i] >= 'A' && t[i] <= 'Z'))) {
    if (!isDigit(t[i])) allDigits = false;
    ++i;
  }
  if (i == monthStart || i >= t.size()) return 0;
  const std::string word = t.substr(monthStart, i - monthStart);
  int m = 0;
  if (allDigits) {
    if (TextToInt(word, m) != 1 || m < 1 || m > 12) return 0;
  } else {
    for (const MonthName& name : kMonthNames) {
      if (std::string_view(name.name).starts_with(word)) {
        m = name.month;
        break;
      }
    }
    if (m == 0) return 0;
  }
  ++i;  // the separator

  const std::size_t yearStart = i;
  while (i < t.size() && isDigit(t[i])) ++i;
  int y = 0;
  if (i == yearStart || TextToInt(t.substr(yearStart, i - yearStart), y) != 1) return 0;
  day = d;
  month = m;
  year = y;
  return 1;
}

std::string IntToText(int value) { return std::to_string(value); }

void SetRealFormat(CStringRef format) { setFormat(numberFormats().realFormat, format); }

void SetDoubleFormat(CStringRef format) { setFormat(numberFormats().doubleFormat, format); }

std::string RealToText(double value) { return writeNumber(numberFormats().realFormat, value); }

std::string DoubleToText(double value) {
  return writeNumber(numberFormats().doubleFormat, value);
}

CString TidyNumberText(CStringRef text) {
  if (text.isNull()) return std::nullopt;
  const std::string_view v = text.view();
  const std::size_t e = v.find_first_of("eE");
  std::string mantissa(v.substr(0, e));
  const std::string_view exponent = e == std::string_view::npos ? std::string_view() : v.substr(e);
  if (mantissa.find('.') != std::string::npos) {
    while (!mantissa.empty() && mantissa.back() == '0') mantissa.pop_back();
  }
  if (!mantissa.empty() && mantissa.back() == '.') {
    mantissa += '0';
  } else if (mantissa.find('.') == std::string::npos) {
    mantissa += ".0";
  }
  if (exponent.find_first_of("123456789") != std::string_view::npos) mantissa.append(exponent);
  return mantissa;
}

CString DateText(int day, int month, int year) {
  static constexpr const char* kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                            "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  if (day < 1 || day > 31 || month < 1 || month > 12 || year <= 0) return std::nullopt;
  std::string out(day < 10 ? 1 : 0, '0');
  out += std::to_string(day);
  out += '-';
  out += kMonths[month - 1];
  out += '-';
  out += std::to_string(year);
  return out;
}

void resetNumberFormatsForTests() { numberFormats() = NumberFormats{}; }

}  // namespace trevan
