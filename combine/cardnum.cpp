// Number fields of formatted loads interface files: a strict, correctly
// rounded reader of 16-column real fields and an exact writer of the
// 16-column exponent form. Both avoid the C library on their usual path:
// reading uses exact double arithmetic where it decides the single-precision
// result (strtof on a clean digit string otherwise), writing uses 128-bit
// integer arithmetic on the binary value (snprintf only for tiny values).
#include "combine/cardnum.h"

#include <array>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace trevan {

namespace {

using u128 = unsigned __int128;

// Exact powers of ten in double precision, 10^0 to 10^22.
constexpr std::array<double, 23> kPow10 = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Largest power of five the writer multiplies by.
constexpr int kMaxPow5 = 44;

// Powers of five, 5^0 to 5^44, all below 2^103.
constexpr std::array<u128, kMaxPow5 + 1> makePow5() {
  std::array<u128, kMaxPow5 + 1> p{};
  p[0] = 1;
  for (int i = 1; i <= kMaxPow5; ++i) p[i] = p[i - 1] * 5;
  return p;
}
constexpr std::array<u128, kMaxPow5 + 1> kPow5 = makePow5();

constexpr int kConversionError = 64;

// Whether `d` lies exactly halfway between two adjacent normal
// single-precision numbers, where rounding it again could differ from
// rounding the exact decimal value once.
bool isFloatMidpoint(double d) {
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(d);
  // Double has 52 stored fraction bits, float 23: the 29 bits dropped.
  return (bits & ((std::uint64_t{1} << 29) - 1)) == (std::uint64_t{1} << 28);
}

// Slow, exact conversion of `digits` x 10^exp10 through strtof on a digit
// string without a decimal point (so the locale cannot matter). Returns
// false when the value overflows single precision.
bool convertSlow(std::string_view digits, long exp10, bool negative, float& value) {
  char buf[96];
  std::size_t n = 0;
  if (negative) buf[n++] = '-';
  for (char c : digits) {
    if (n >= 60) break;  // a 16-column field never holds this many digits
    buf[n++] = c;
  }
  if (digits.size() > 60) exp10 += static_cast<long>(digits.size() - 60);
  if (exp10 > 99999) exp10 = 99999;
  if (exp10 < -99999) exp10 = -99999;
  std::snprintf(buf + n, sizeof buf - n, "e%ld", exp10);
  errno = 0;
  char* end = nullptr;
  const float f = std::strtof(buf, &end);
  if (std::isinf(f)) return false;
  value = f;
  return true;
}

// Digit value of `c`, or a value above 9 for any other character.
inline unsigned digitOf(char c) { return static_cast<unsigned>(static_cast<unsigned char>(c)) - '0'; }

// Reads the form this program and Fortran's 1PE16.8 write, "[-]d.ddddddddE[+-]dd"
// after leading blanks, at the fastest. Returns false for any other form.
bool parseCanonical(std::string_view field, float& value) {
  std::size_t i = 0;
  const std::size_t n = field.size();
  while (i < n && field[i] == ' ') ++i;
  if (n - i < 14) return false;
  const bool negative = field[i] == '-';
  if (negative) ++i;
  if (n - i != 14) return false;
  const char* p = field.data() + i;
  if (p[1] != '.' || (p[10] != 'E' && p[10] != 'e') || (p[11] != '+' && p[11] != '-'))
    return false;
  unsigned mant = digitOf(p[0]);
  if (mant > 9) return false;
  for (int k = 2; k < 10; ++k) {
    const unsigned d = digitOf(p[k]);
    if (d > 9) return false;
    mant = mant * 10 + d;
  }
  const unsigned e1 = digitOf(p[12]);
  const unsigned e2 = digitOf(p[13]);
  if (e1 > 9 || e2 > 9) return false;
  const int exp10 = (p[11] == '-' ? -static_cast<int>(e1 * 10 + e2) : static_cast<int>(e1 * 10 + e2)) - 8;
  if (mant == 0) {
    value = negative ? -0.0f : 0.0f;
    return true;
  }
  if (exp10 < -22 || exp10 > 22) return false;
  double d = static_cast<double>(mant);
  d = exp10 >= 0 ? d * kPow10[exp10] : d / kPow10[-exp10];
  if (d > std::numeric_limits<float>::max() || d < 0x1p-125 || isFloatMidpoint(d)) return false;
  const float f = static_cast<float>(d);
  value = negative ? -f : f;
  return true;
}

}  // namespace

int parseCardReal(std::string_view field, float& value) {
  if (parseCanonical(field, value)) return 0;
  value = 0.0f;
  bool negative = false;
  bool sawSign = false;
  bool sawPoint = false;
  int fracDigits = 0;
  int mantDigits = 0;  // digits of the mantissa, leading zeros included
  std::uint64_t mant = 0;
  int sigDigits = 0;   // digits after the leading zeros
  char digitBuf[64];   // significant digits, for the slow path
  int nDigitBuf = 0;
  int dropped = 0;     // significant digits beyond the buffer
  bool anyNonBlank = false;
  std::size_t i = 0;
  const std::size_t n = field.size();

  // Mantissa: optional sign, digits, optional point, digits.
  for (; i < n; ++i) {
    const char c = field[i];
    if (c == ' ') continue;
    anyNonBlank = true;
    if ((c == '+' || c == '-') && !sawSign && mantDigits == 0 && !sawPoint) {
      sawSign = true;
      negative = c == '-';
    } else if (c >= '0' && c <= '9') {
      ++mantDigits;
      if (sawPoint) ++fracDigits;
      if (c != '0' || sigDigits > 0) {
        if (sigDigits < 19) mant = mant * 10 + static_cast<unsigned>(c - '0');
        if (nDigitBuf < static_cast<int>(sizeof digitBuf)) {
          digitBuf[nDigitBuf++] = c;
        } else {
          ++dropped;
        }
        ++sigDigits;
      }
    } else if (c == '.' && !sawPoint) {
      sawPoint = true;
    } else {
      break;
    }
  }
  if (!anyNonBlank) return 0;
  if (mantDigits == 0) return kConversionError;

  // Exponent: a letter E, D, e or d with an optional sign, or a sign alone;
  // at least one digit.
  long exponent = 0;
  if (i < n) {
    char c = field[i];
    bool expNegative = false;
    if (c == 'E' || c == 'e' || c == 'D' || c == 'd') {
      ++i;
      while (i < n && field[i] == ' ') ++i;
      if (i < n && (field[i] == '+' || field[i] == '-')) {
        expNegative = field[i] == '-';
        ++i;
      }
    } else if (c == '+' || c == '-') {
      expNegative = c == '-';
      ++i;
    } else {
      return kConversionError;
    }
    int expDigits = 0;
    for (; i < n; ++i) {
      c = field[i];
      if (c == ' ') continue;
      if (c < '0' || c > '9') return kConversionError;
      ++expDigits;
      if (exponent < 1000000) exponent = exponent * 10 + (c - '0');
    }
    if (expDigits == 0) return kConversionError;
    if (expNegative) exponent = -exponent;
  }

  if (sigDigits == 0) {
    value = negative ? -0.0f : 0.0f;
    return 0;
  }
  // Decimal exponent of the last kept digit.
  long exp10 = exponent - (sawPoint ? fracDigits : 8);
  // Digits counted in `mant` beyond the first 19 are not in it.
  const long mantExp10 = exp10 + (sigDigits > 19 ? sigDigits - 19 : 0);

  if (sigDigits <= 19 && mant <= (std::uint64_t{1} << 53) && mantExp10 >= -22 &&
      mantExp10 <= 22) {
    double d = static_cast<double>(mant);
    d = mantExp10 >= 0 ? d * kPow10[mantExp10] : d / kPow10[-mantExp10];
    // d is the correctly rounded double of the exact value; rounding it to
    // float is exact unless it sits on a float midpoint, or is out of the
    // normal range where that test does not hold.
    if (d <= std::numeric_limits<float>::max() && d >= 0x1p-125 && !isFloatMidpoint(d)) {
      const float f = static_cast<float>(d);
      value = negative ? -f : f;
      return 0;
    }
  }
  float f = 0.0f;
  if (!convertSlow(std::string_view(digitBuf, static_cast<std::size_t>(nDigitBuf)),
                   exp10 + dropped, negative, f)) {
    return kConversionError;
  }
  value = f;
  return 0;
}

namespace {

// Powers of ten 10^-46 to 10^39 in double precision (rounded), for the
// writer's first guess of a value's decimal exponent.
constexpr int kMinPow10Exp = -46;
constexpr int kMaxPow10Exp = 39;
constexpr std::array<double, kMaxPow10Exp - kMinPow10Exp + 1> kPow10Wide = {
    1e-46, 1e-45, 1e-44, 1e-43, 1e-42, 1e-41, 1e-40, 1e-39, 1e-38, 1e-37, 1e-36, 1e-35,
    1e-34, 1e-33, 1e-32, 1e-31, 1e-30, 1e-29, 1e-28, 1e-27, 1e-26, 1e-25, 1e-24, 1e-23,
    1e-22, 1e-21, 1e-20, 1e-19, 1e-18, 1e-17, 1e-16, 1e-15, 1e-14, 1e-13, 1e-12, 1e-11,
    1e-10, 1e-9,  1e-8,  1e-7,  1e-6,  1e-5,  1e-4,  1e-3,  1e-2,  1e-1,  1e0,   1e1,
    1e2,   1e3,   1e4,   1e5,   1e6,   1e7,   1e8,   1e9,   1e10,  1e11,  1e12,  1e13,
    1e14,  1e15,  1e16,  1e17,  1e18,  1e19,  1e20,  1e21,  1e22,  1e23,  1e24,  1e25,
    1e26,  1e27,  1e28,  1e29,  1e30,  1e31,  1e32,  1e33,  1e34,  1e35,  1e36,  1e37,
    1e38,  1e39};

// The two-digit texts "00" to "99", one after the other.
constexpr std::array<char, 200> makeDigitPairs() {
  std::array<char, 200> t{};
  for (int i = 0; i < 100; ++i) {
    t[2 * i] = static_cast<char>('0' + i / 10);
    t[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return t;
}
constexpr std::array<char, 200> kDigitPairs = makeDigitPairs();

// Writes the exponent-form text of a finite non-zero |value| with sign into
// out[0..15], using the 128-bit path. Returns false when the value is too
// small for it.
bool formatExact(float value, char* out) {
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
  const bool negative = (bits >> 31) != 0;
  const int biased = static_cast<int>((bits >> 23) & 0xff);
  std::uint64_t m = bits & 0x7fffff;
  int e = 0;  // |value| = m * 2^e
  if (biased == 0) {
    e = -149;
  } else {
    m |= 0x800000;
    e = biased - 150;
  }
  // Estimate of floor(log10 |value|) from its binary exponent, raised by one
  // where the value reaches the next power of ten (the exact arithmetic
  // below corrects the rare estimate that is still off).
  const int log2v = e + 63 - std::countl_zero(m);
  int k = (log2v * 78913) >> 18;
  const double av = std::fabs(static_cast<double>(value));
  if (k + 1 >= kMinPow10Exp && k + 1 <= kMaxPow10Exp && av >= kPow10Wide[k + 1 - kMinPow10Exp]) ++k;
  std::uint64_t q = 0;
  int cmpHalf = 0;  // remainder below (-1), at (0) or above (1) one half
  for (int tries = 0; tries < 4; ++tries) {
    const int s = 8 - k;  // |value| * 10^s should lie in [10^8, 10^9)
    if (s > kMaxPow5) return false;
    u128 whole = 0;
    const int shift = e + s;
    if (s >= 0 && s <= 17 && shift < 0) {
      // The usual case: m * 5^s < 2^24 * 2^40 fits 64 bits, and so does
      // every shift of it that leaves nine digits.
      const std::uint64_t n = m * static_cast<std::uint64_t>(kPow5[s]);
      const int sh = -shift;
      if (sh >= 64) {
        whole = 0;
        cmpHalf = -1;
      } else {
        whole = n >> sh;
        const std::uint64_t rem = n & ((std::uint64_t{1} << sh) - 1);
        const std::uint64_t half = std::uint64_t{1} << (sh - 1);
        cmpHalf = rem < half ? -1 : (rem == half ? 0 : 1);
      }
    } else if (s >= 0) {
      const u128 n = static_cast<u128>(m) * kPow5[s];
      if (shift >= 0) {
        whole = n << shift;
        cmpHalf = -1;
      } else {
        const int sh = -shift;
        if (sh >= 127) {
          whole = 0;
          cmpHalf = -1;
        } else {
          whole = n >> sh;
          const u128 rem = n & ((static_cast<u128>(1) << sh) - 1);
          const u128 half = static_cast<u128>(1) << (sh - 1);
          cmpHalf = rem < half ? -1 : (rem == half ? 0 : 1);
        }
      }
    } else {
      const int t = -s;
      // |value| >= 10^9 here, so e > t and the shift loses nothing.
      if (t > kMaxPow5 || e - t < 0 || e - t > 103) return false;
      const u128 d = kPow5[t];
      const u128 n = static_cast<u128>(m) << (e - t);
      whole = n / d;
      const u128 rem = n % d;
      cmpHalf = 2 * rem < d ? -1 : (2 * rem == d ? 0 : 1);
    }
    if (whole >= 1000000000u) {
      ++k;
      continue;
    }
    if (whole < 100000000u) {
      --k;
      continue;
    }
    q = static_cast<std::uint64_t>(whole);
    break;
  }
  if (q == 0) return false;
  // Round half to even, as the C library does on exact values.
  if (cmpHalf > 0 || (cmpHalf == 0 && (q & 1) != 0)) ++q;
  if (q == 1000000000u) {
    q = 100000000u;
    ++k;
  }
  if (k < -99 || k > 99) return false;
  // Fixed layout: " -d.ddddddddE+dd" (a blank in place of the minus).
  std::uint32_t q32 = static_cast<std::uint32_t>(q);
  for (int i = 10; i >= 4; i -= 2) {
    const std::uint32_t pair = q32 % 100;
    q32 /= 100;
    out[i] = kDigitPairs[2 * pair];
    out[i + 1] = kDigitPairs[2 * pair + 1];
  }
  out[0] = ' ';
  out[1] = negative ? '-' : ' ';
  out[2] = static_cast<char>('0' + q32);
  out[3] = '.';
  out[12] = 'E';
  out[13] = k < 0 ? '-' : '+';
  const int ak = k < 0 ? -k : k;
  out[14] = kDigitPairs[2 * ak];
  out[15] = kDigitPairs[2 * ak + 1];
  return true;
}

// Writes `text` right-aligned into out[0..15].
void putRight(std::string_view text, char* out) {
  std::memset(out, ' ', 16);
  const std::size_t n = text.size() > 16 ? 16 : text.size();
  std::memcpy(out + 16 - n, text.data(), n);
}

}  // namespace

void formatCardReal(float value, char* out) {
  if (std::isnan(value)) {
    putRight("NaN", out);
    return;
  }
  if (std::isinf(value)) {
    putRight(value < 0 ? "-Infinity" : "Infinity", out);
    return;
  }
  if (value == 0.0f) {
    putRight(std::signbit(value) ? "-0.00000000E+00" : "0.00000000E+00", out);
    return;
  }
  if (formatExact(value, out)) return;
  char buf[40];
  const int n = std::snprintf(buf, sizeof buf, "%16.8E", static_cast<double>(value));
  putRight(std::string_view(buf, n > 0 ? static_cast<std::size_t>(n) : 0), out);
}

}  // namespace trevan
