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

// The powers of five 5^0 to 5^44, all below 2^103.
constexpr std::array<u128, kMaxPow5 + 1> makePow5() {
  std::array<u128, kMaxPow5 + 1> p{};
  p[0] = 1;
  for (int i = 1; i <= kMaxPow5; ++i) p[i] = p[i - 1] * 5;
  return p;
}
// Powers of five by exponent.
constexpr std::array<u128, kMaxPow5 + 1> kPow5 = makePow5();

// I/O status of a field that is not a number.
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

// Powers of ten 10^-46 to 10^39 in double precision (rounded), for the
// reader's fast path and the writer's first guess of a decimal exponent.
constexpr int kMinPow10Exp = -46;  // exponent of the first entry
constexpr int kMaxPow10Exp = 39;   // exponent of the last entry
constexpr std::array<double, kMaxPow10Exp - kMinPow10Exp + 1> kPow10Wide = {
    1e-46, 1e-45, 1e-44, 1e-43, 1e-42, 1e-41, 1e-40, 1e-39, 1e-38, 1e-37, 1e-36, 1e-35,
    1e-34, 1e-33, 1e-32, 1e-31, 1e-30, 1e-29, 1e-28, 1e-27, 1e-26, 1e-25, 1e-24, 1e-23,
    1e-22, 1e-21, 1e-20, 1e-19, 1e-18, 1e-17, 1e-16, 1e-15, 1e-14, 1e-13, 1e-12, 1e-11,
    1e-10, 1e-9,  1e-8,  1e-7,  1e-6,  1e-5,  1e-4,  1e-3,  1e-2,  1e-1,  1e0,   1e1,
    1e2,   1e3,   1e4,   1e5,   1e6,   1e7,   1e8,   1e9,   1e10,  1e11,  1e12,  1e13,
    1e14,  1e15,  1e16,  1e17,  1e18,  1e19,  1e20,  1e21,  1e22,  1e23,  1e24,  1e25,
    1e26,  1e27,  1e28,  1e29,  1e30,  1e31,  1e32,  1e33,  1e34,  1e35,  1e36,  1e37,
    1e38,  1e39};

// Decimal exponents the reader's fast path takes.
constexpr int kMinFastExp = kMinPow10Exp;  // lowest
constexpr int kMaxFastExp = 38;            // highest

// Whether the 8 bytes of `x` are all decimal digits.
inline bool eightDigits(std::uint64_t x) {
  return ((x & 0xF0F0F0F0F0F0F0F0ULL) |
          (((x + 0x0606060606060606ULL) & 0xF0F0F0F0F0F0F0F0ULL) >> 4)) == 0x3333333333333333ULL;
}

// The number written by the 8 digit bytes of `x` (first digit in the low byte).
inline std::uint32_t eightDigitValue(std::uint64_t x) {
  x -= 0x3030303030303030ULL;
  x = (x * 10) + (x >> 8);
  x = (((x & 0x000000FF000000FFULL) * (100 + (1000000ULL << 32))) +
       (((x >> 16) & 0x000000FF000000FFULL) * (1 + (10000ULL << 32)))) >>
      32;
  return static_cast<std::uint32_t>(x);
}

// Reads a 16-column field in the form this program and Fortran's 1PE16.8
// write, "  d.ddddddddE+dd" or " -d.ddddddddE-dd", at the fastest. Returns
// false for any other form, or where the double product below might round
// differently from the exact value (the general reader decides then).
// `writesBack` tells whether formatCardReal writes the value as this very
// text: the text is the value rounded to nine digits.
bool parseCanonical(std::string_view field, float& value, bool& writesBack) {
  if (field.size() != 16) return false;
  const char* f = field.data();
  const bool negative = f[1] == '-';
  if (f[0] != ' ' || (f[1] != ' ' && !negative)) return false;
  if (f[3] != '.' || (f[12] != 'E' && f[12] != 'e') || (f[13] != '+' && f[13] != '-'))
    return false;
  std::uint64_t eight;
  std::memcpy(&eight, f + 4, sizeof eight);
  const unsigned lead = static_cast<unsigned>(static_cast<unsigned char>(f[2])) - '0';
  const unsigned e1 = static_cast<unsigned>(static_cast<unsigned char>(f[14])) - '0';
  const unsigned e2 = static_cast<unsigned>(static_cast<unsigned char>(f[15])) - '0';
  if (lead > 9 || e1 > 9 || e2 > 9 || !eightDigits(eight)) return false;
  const std::uint32_t mant = lead * 100000000u + eightDigitValue(eight);
  const int e = static_cast<int>(e1 * 10 + e2);
  const int exp10 = (f[13] == '-' ? -e : e) - 8;
  if (mant == 0) {
    value = negative ? -0.0f : 0.0f;
    writesBack = f[12] == 'E';
    return true;
  }
  if (exp10 < kMinFastExp || exp10 > kMaxFastExp) return false;
  // The product is within two units in the last place of the exact value;
  // unless that puts it near a midpoint between two floats, rounding it to
  // float rounds the exact value.
  const double d =
      static_cast<double>(mant) * kPow10Wide[static_cast<std::size_t>(exp10 - kMinPow10Exp)];
  if (d > std::numeric_limits<float>::max() || d < 0x1p-126) return false;
  const std::uint64_t low = std::bit_cast<std::uint64_t>(d) & ((std::uint64_t{1} << 29) - 1);
  const std::uint64_t distance =
      low > (std::uint64_t{1} << 28) ? low - (std::uint64_t{1} << 28) : (std::uint64_t{1} << 28) - low;
  if (distance <= 16) return false;
  const float r = static_cast<float>(d);
  value = negative ? -r : r;
  // The text is what the writer makes of r when r lies less than half a unit
  // of its ninth digit from it (by a margin far above the error of d), and
  // the text is not a power of ten, where the writer's digits could fall
  // one decade lower. r - d is exact: both lie within a factor of two.
  const double unit = kPow10Wide[static_cast<std::size_t>(exp10 - kMinPow10Exp)];
  writesBack = f[12] == 'E' && mant > 100000000u &&
               std::fabs(static_cast<double>(r) - d) < unit * (0.5 - 1e-6);
  return true;
}

}  // namespace

int parseCardReal(std::string_view field, float& value) {
  bool writesBack = false;
  return parseCardField(field, value, writesBack);
}

int parseCardField(std::string_view field, float& value, bool& writesBack) {
  writesBack = false;
  if (parseCanonical(field, value, writesBack)) return 0;
  writesBack = false;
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

// Writes the 8 digits of `n` (below 10^8) as text at `out`.
inline void putEightDigits(std::uint32_t n, char* out) {
  // Two 4-digit halves in 32-bit lanes, then four 2-digit and eight 1-digit
  // lanes, each split by a multiply and shift (the first digit lands in the
  // low byte).
  std::uint64_t x = (n / 10000) | (static_cast<std::uint64_t>(n % 10000) << 32);
  std::uint64_t hi = ((x * 10486) >> 20) & 0x0000007F0000007FULL;
  x = hi | ((x - hi * 100) << 16);
  hi = ((x * 103) >> 10) & 0x000F000F000F000FULL;
  x = hi | ((x - hi * 10) << 8);
  x |= 0x3030303030303030ULL;
  std::memcpy(out, &x, sizeof x);
}

// Writes the exponent-form text of a finite non-zero `value` into
// out[0..15] by exact integer arithmetic. Returns false when the value is
// too small for it.
bool formatExact(float value, char* out) {
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
  const bool negative = (bits >> 31) != 0;
  const int biased = static_cast<int>((bits >> 23) & 0xff);
  std::uint64_t m = bits & 0x7fffff;
  int e = -149;  // |value| = m * 2^e
  if (biased != 0) {
    m |= 0x800000;
    e = biased - 150;
  }
  // floor(log10 |value|): a first guess from the binary exponent, raised by
  // one where the value reaches the next power of ten; the exact arithmetic
  // below corrects a guess that is still off.
  const int log2v = e + 63 - std::countl_zero(m);
  int k = (log2v * 78913) >> 18;
  const double av = std::fabs(static_cast<double>(value));
  if (k + 1 >= kMinPow10Exp && k + 1 <= kMaxPow10Exp)
    k += av >= kPow10Wide[static_cast<std::size_t>(k + 1 - kMinPow10Exp)] ? 1 : 0;
  std::uint64_t q = 0;
  bool roundUp = false;
  for (int tries = 0; tries < 4; ++tries) {
    const int s = 8 - k;  // |value| * 10^s should lie in [10^8, 10^9)
    if (s > kMaxPow5) return false;
    const int shift = e + s;
    std::uint64_t whole = 0;
    bool up = false;
    if (s >= 0 && s <= 17 && shift < 0) {
      // m * 5^s < 2^24 * 2^40 fits 64 bits.
      const std::uint64_t n = m * static_cast<std::uint64_t>(kPow5[static_cast<std::size_t>(s)]);
      const int sh = -shift;
      if (sh < 64) {
        whole = n >> sh;
        const std::uint64_t rem = n & ((std::uint64_t{1} << sh) - 1);
        const std::uint64_t half = std::uint64_t{1} << (sh - 1);
        up = rem > half || (rem == half && (whole & 1) != 0);
      }
    } else if (s < 0 && -s <= 27 && e + s >= 0 && e + s <= 39) {
      // |value| >= 10^9: m * 2^(e-t) < 2^63, divided by 5^t < 2^63.
      const std::uint64_t d = static_cast<std::uint64_t>(kPow5[static_cast<std::size_t>(-s)]);
      const std::uint64_t n = m << (e + s);
      whole = n / d;
      const std::uint64_t rem = n % d;
      up = 2 * rem > d || (2 * rem == d && (whole & 1) != 0);
    } else if (s >= 0) {
      const u128 n = static_cast<u128>(m) * kPow5[static_cast<std::size_t>(s)];
      if (shift >= 0) {
        whole = shift < 40 ? static_cast<std::uint64_t>(n << shift) : ~std::uint64_t{0};
      } else if (-shift < 127) {
        const int sh = -shift;
        const u128 w = n >> sh;
        const u128 rem = n & ((static_cast<u128>(1) << sh) - 1);
        const u128 half = static_cast<u128>(1) << (sh - 1);
        whole = w > 0xffffffffffULL ? ~std::uint64_t{0} : static_cast<std::uint64_t>(w);
        up = rem > half || (rem == half && (whole & 1) != 0);
      }
    } else {
      const int t = -s;
      if (t > kMaxPow5 || e - t < 0 || e - t > 103) return false;
      const u128 d = kPow5[static_cast<std::size_t>(t)];
      const u128 n = static_cast<u128>(m) << (e - t);
      const u128 w = n / d;
      const u128 rem = n % d;
      whole = w > 0xffffffffffULL ? ~std::uint64_t{0} : static_cast<std::uint64_t>(w);
      up = 2 * rem > d || (2 * rem == d && (whole & 1) != 0);
    }
    if (whole >= 1000000000u) {
      ++k;
      continue;
    }
    if (whole < 100000000u) {
      --k;
      continue;
    }
    q = whole;
    roundUp = up;
    break;
  }
  if (q == 0) return false;
  // Rounded half to even, as the C library rounds exact values.
  if (roundUp) ++q;
  if (q == 1000000000u) {
    q = 100000000u;
    ++k;
  }
  if (k < -99 || k > 99) return false;
  // Fixed layout: " -d.ddddddddE+dd" (a blank in place of the minus).
  const std::uint32_t q32 = static_cast<std::uint32_t>(q);
  const std::uint32_t lead = q32 / 100000000u;
  out[0] = ' ';
  out[1] = negative ? '-' : ' ';
  out[2] = static_cast<char>('0' + lead);
  out[3] = '.';
  putEightDigits(q32 - lead * 100000000u, out + 4);
  out[12] = 'E';
  out[13] = k < 0 ? '-' : '+';
  const int ak = k < 0 ? -k : k;
  out[14] = kDigitPairs[static_cast<std::size_t>(2 * ak)];
  out[15] = kDigitPairs[static_cast<std::size_t>(2 * ak + 1)];
  return true;
}

// Writes `text` right-aligned into out[0..15].
void putRight(std::string_view text, char* out) {
  std::memset(out, ' ', 16);
  const std::size_t n = text.size() > 16 ? 16 : text.size();
  if (n > 0) std::memcpy(out + 16 - n, text.data(), n);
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
