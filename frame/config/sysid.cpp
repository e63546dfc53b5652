// System identification (kept for the run), dates and times (read at every
// call) and the date conversions.
#include "frame/config/sysid.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "frame/config/configfiles.h"
#include "frame/config/options.h"
#include "frame/start/utilor.h"
#include "platform/sysinfo.h"

namespace trevan {

namespace {

// The identity values read so far; an empty optional is not yet read.
struct SystemIdentity {
  std::optional<std::string> installation;  // SYSIDN's installation text, 50 characters
  std::optional<std::string> processor;     // SYSIDN's processor text, 50 characters
  std::optional<std::string> os;            // SYSIDN's operating-system text, 50 characters
  std::optional<int> sysCpuId;              // SYSIDN's CPU id
  std::optional<int> letterCase;            // SYSIDN's letter-case flag
  std::optional<std::string> computer;      // CMPNAM's computer name, 80 characters
  std::optional<std::string> cpuType;       // CPUTYP's processor text, 80 characters
  std::optional<int> cpuId;                 // CPUIDN's id
  std::optional<std::string> osText;        // OSVERS's text, 80 characters
  std::optional<std::string> user;          // USRIDN's user id, 20 characters
  std::optional<int> batch;                 // BATCHM's batch flag
};

// The identity values of the run.
SystemIdentity& identity() {
  static SystemIdentity s;
  return s;
}

// The month names in order, three letters each.
constexpr std::string_view kMonths = "JANFEBMARAPRMAYJUNJULAUGSEPOCTNOVDEC";
// Characters the computer name service can hand back (its buffer holds one more).
constexpr std::size_t kComputerNameLimit = 49;

// `text` cut to `width` characters and blank-padded to it.
std::string fieldText(std::string_view text, std::size_t width) {
  return PaddedText(text, width).str();
}

// `value` as `width` decimal digits with leading zeros.
std::string zeroPadded(int value, int width) {
  std::string digits = std::to_string(value);
  if (static_cast<int>(digits.size()) < width) digits.insert(0, width - digits.size(), '0');
  return digits;
}

// The three-letter name of month 1-12.
std::string_view monthName(int month) { return kMonths.substr((month - 1) * 3, 3); }

// The number 1-12 of a three-letter month name, or 0.
int monthNumber(std::string_view name) {
  for (int m = 1; m <= 12; ++m)
    if (monthName(m) == name) return m;
  return 0;
}

// Whether every character of `text` is a digit.
bool allDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// The number of a text of digits (callers check allDigits first).
int digitsValue(std::string_view text) {
  int v = 0;
  for (char c : text) v = v * 10 + (c - '0');
  return v;
}

// The month number 1-12 of two month digits, or 0.
int numericMonth(std::string_view mm) {
  if (!allDigits(mm)) return 0;
  const int m = digitsValue(mm);
  return (m >= 1 && m <= 12) ? m : 0;
}

// The day of a named form with a blank first day character read as "0".
std::string dayDigits(std::string_view dd) {
  std::string d(dd);
  if (d[0] == ' ') d[0] = '0';
  return d;
}

// The length that decides a date's form: the number of characters before a
// blank standing after the first character, else the length in use.
std::size_t dateFormLength(std::string_view text) {
  const std::size_t blank = text.find(' ', 1);
  if (text.size() > 1 && blank != std::string_view::npos && blank <= usedLength(text))
    return blank;
  return usedLength(text);
}

// A date read by DATCNV.
struct ParsedDate {
  int year = 0;   // four-digit year
  int month = 0;  // 1-12
  int day = 0;    // 1-31
  bool isLong = false;  // written dd-MON-yyyy (else yyyymmdd)
};

// Reads a LONG or yyyymmdd date (first 11 characters, upper-cased).
std::optional<ParsedDate> parseDate(std::string_view text) {
  PaddedText upper(text.substr(0, std::min<std::size_t>(11, text.size())), 11);
  UPCASE(upper);
  const std::string_view t = upper.view().substr(0, dateFormLength(upper.view()));
  ParsedDate d;
  if (t.size() == 11) {
    const std::string day = dayDigits(t.substr(0, 2));
    if (t[2] != '-' || t[6] != '-' || !allDigits(day) || !allDigits(t.substr(7, 4)))
      return std::nullopt;
    d.day = digitsValue(day);
    d.month = monthNumber(t.substr(3, 3));
    d.year = digitsValue(t.substr(7, 4));
    d.isLong = true;
  } else if (t.size() == 8 && allDigits(t)) {
    d.year = digitsValue(t.substr(0, 4));
    d.month = digitsValue(t.substr(4, 2));
    d.day = digitsValue(t.substr(6, 2));
  } else {
    return std::nullopt;
  }
  if (d.day < 1 || d.day > 31 || d.month < 1 || d.month > 12) return std::nullopt;
  return d;
}

// The installation text of SYSIDN: the configured name, a blank and the
// computer name, in 50 characters.
std::string installationText() {
  std::array<PaddedText, 1> value{PaddedText(50)};
  int count = 0;
  CFGKEY("GET", "INSTALLATION", value, 1, count);
  PaddedText text = value[0];
  PaddedText computer(80);
  CMPNAM(computer);
  const std::size_t used = text.used();
  if (used + 2 <= text.size()) text.put(used + 1, computer.trimmed());
  return text.str();
}

}  // namespace

void SYSIDN(PaddedText& installation, PaddedText& processor, PaddedText& os, int& cpuId,
            int& letterCase) {
  SystemIdentity& id = identity();
  if (!id.installation) {
    id.installation = installationText();
    PaddedText text(50);
    CPUTYP(text);
    id.processor = text.str();
    int cpu = 0;
    CPUIDN(cpu);
    id.sysCpuId = cpu;
    OSVERS(text);
    id.os = text.str();
    id.letterCase = LETCAS();
  }
  installation.assign(*id.installation);
  processor.assign(*id.processor);
  os.assign(*id.os);
  cpuId = *id.sysCpuId;
  letterCase = *id.letterCase;
}

void USRIDN(PaddedText& user, PaddedText& account, int& batch) {
  SystemIdentity& id = identity();
  if (!id.user) {
    const std::optional<std::string> name = sysinfo::userName();
    id.user = fieldText(name.value_or(""), 20);
  }
  user.assign(*id.user);
  account.blank();
  batch = BATCHM();
}

int BATCHM() {
  SystemIdentity& id = identity();
  if (!id.batch) {
    PaddedText mode(10);
    int status = 0;
    ARGTXT("RUN-MODE", mode, status);
    UPCASE(mode);
    id.batch = mode.trimmed() == "BATCH" ? 1 : 0;
  }
  return *id.batch;
}

int LETCAS() {
  std::array<PaddedText, 1> value{PaddedText(15)};
  int count = 0;
  CFGKEY("GET", "LETTER-CASE", value, 1, count);
  return value[0].trimmed() == "UPPER" ? 1 : 0;
}

void CMPNAM(PaddedText& name) {
  SystemIdentity& id = identity();
  if (!id.computer) {
    const std::optional<std::string> host = sysinfo::computerName();
    const bool ok = host && !host->empty() && host->size() <= kComputerNameLimit;
    id.computer = fieldText(ok ? std::string_view(*host) : std::string_view(" "), 80);
  }
  name.assign(*id.computer);
}

void CPUTYP(PaddedText& text) {
  SystemIdentity& id = identity();
  if (!id.cpuType) id.cpuType = fieldText(std::to_string(sysinfo::processorType()), 80);
  text.assign(*id.cpuType);
}

void CPUIDN(int& cpuId) {
  SystemIdentity& id = identity();
  if (!id.cpuId) {
    // An adapter whose address is all zero (loopback) gives no status.
    const auto adapters = sysinfo::adapterAddresses();
    const auto readable = [](const sysinfo::HardwareAddress& a) {
      for (auto b : a)
        if (b != 0) return true;
      return false;
    };
    const auto idOf = [](const sysinfo::HardwareAddress& a) {
      const unsigned v = (static_cast<unsigned>(a[3]) << 24) | (static_cast<unsigned>(a[2]) << 16) |
                         (static_cast<unsigned>(a[5]) << 8) | static_cast<unsigned>(a[4]);
      return static_cast<int>(v & 0x7fffffffU);
    };
    int result = 0;
    if (!adapters.empty() && readable(adapters.back())) {
      result = idOf(adapters.back());
    } else {
      for (const auto& a : adapters) {
        if (readable(a)) {
          result = -idOf(a);
          break;
        }
      }
    }
    result = std::abs(result);
    if (result == 0) {
      PaddedText today(8);
      DATTIM(today);
      result = digitsValue(today.view().substr(0, 6));
    }
    id.cpuId = result;
  }
  cpuId = *id.cpuId;
}

void OSVERS(PaddedText& text) {
  SystemIdentity& id = identity();
  if (!id.osText) {
    const sysinfo::OsVersion v = sysinfo::osVersion();
    const std::string name = v.name.empty() ? std::string("Linux") : v.name;
    id.osText = fieldText(name + " " + std::to_string(v.major) + "." + std::to_string(v.minor) +
                              " [" + std::to_string(v.build) + "]",
                          80);
  }
  text.assign(*id.osText);
}

void DATTIM(PaddedText& date) {
  const sysinfo::LocalTime t = sysinfo::localTimeNow();
  date.assign(zeroPadded(t.year, 4) + zeroPadded(t.month, 2) + zeroPadded(t.day, 2));
}

void DATNOW(PaddedText& date) {
  PaddedText today(8);
  DATTIM(today);
  date.blank();
  DATFMT(today.view(), date);
}

void TIMNOW(PaddedText& time) {
  const sysinfo::LocalTime t = sysinfo::localTimeNow();
  time.assign(zeroPadded(t.hour, 2) + ":" + zeroPadded(t.minute, 2) + ":" +
              zeroPadded(t.second, 2));
}

void DATFMT(std::string_view in, PaddedText& out) {
  const std::size_t n = dateFormLength(in);
  std::string result;
  if (n == 6 && out.size() >= 9) {
    const int m = numericMonth(in.substr(2, 2));
    if (m == 0) return;
    result = std::string(in.substr(4, 2)) + "-" + std::string(monthName(m)) + "-" +
             std::string(in.substr(0, 2));
  } else if (n == 8 && out.size() >= 11) {
    const int m = numericMonth(in.substr(4, 2));
    if (m == 0) return;
    result = std::string(in.substr(6, 2)) + "-" + std::string(monthName(m)) + "-" +
             std::string(in.substr(0, 4));
  } else if (n == 9 && out.size() >= 6) {
    const int m = monthNumber(in.substr(3, 3));
    if (m == 0) return;
    result = std::string(in.substr(7, 2)) + zeroPadded(m, 2) + dayDigits(in.substr(0, 2));
  } else if (n == 11 && out.size() >= 8) {
    const int m = monthNumber(in.substr(3, 3));
    if (m == 0) return;
    result = std::string(in.substr(7, 4)) + zeroPadded(m, 2) + dayDigits(in.substr(0, 2));
  } else {
    return;
  }
  out.assign(result);
}

int julianDay(int year, int month, int day) {
  return 367 * year - 7 * (year + (month + 9) / 12) / 4 + 275 * month / 9 + day + 1721014;
}

void DATCNV(std::string_view operation, std::string_view date, PaddedText& date2, int& status) {
  PaddedText op(operation.substr(0, std::min<std::size_t>(20, operation.size())), 20);
  UPCASE(op);
  const std::string_view verb = op.trimmed();
  const std::optional<ParsedDate> d = parseDate(date);
  if (!d) {
    status = -1;
    return;
  }
  const std::string numeric = zeroPadded(d->year, 4) + zeroPadded(d->month, 2) +
                              zeroPadded(d->day, 2);
  if (verb == "FORMAT") {
    status = d->isLong ? 2 : 1;
  } else if (verb == "LONG") {
    PaddedText longForm(11);
    DATFMT(numeric, longForm);
    date2.assign(longForm.view());
    status = 0;
  } else if (verb == "SHORT") {
    date2.assign(numeric);
    status = 0;
  } else if (verb == "JULIAN") {
    status = julianDay(d->year, d->month, d->day);
  } else if (verb == "DIF") {
    const std::optional<ParsedDate> other = parseDate(date2.view());
    if (!other) {
      status = -1;
      return;
    }
    status = julianDay(d->year, d->month, d->day) -
             julianDay(other->year, other->month, other->day);
  } else {
    status = -1;
  }
}

void resetSystemIdentityForTests() { identity() = SystemIdentity{}; }

}  // namespace trevan
