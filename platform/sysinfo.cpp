// System information from Linux (uname, gethostname, the password database,
// /sys/class/net, the real-time clock), or from a test's fixed answers.
#include "platform/sysinfo.h"

#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string_view>
#include <utility>

namespace trevan::sysinfo {

namespace {

// The answers a test put in place of the running system.
struct SysInfoSeam {
  std::unique_ptr<FakeSystem> fake;  // null: answer from the running system
};

// The seam of the run.
SysInfoSeam& seam() {
  static SysInfoSeam s;
  return s;
}

// The first line of a small file, or nothing when it cannot be read.
std::optional<std::string> firstLine(const std::filesystem::path& path) {
  std::ifstream in(path);
  if (!in) return std::nullopt;
  std::string line;
  if (!std::getline(in, line)) return std::nullopt;
  return line;
}

// Reads an unsigned decimal number from the front of `text`, advancing it.
unsigned takeNumber(std::string_view& text) {
  unsigned value = 0;
  std::size_t i = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    value = value * 10 + static_cast<unsigned>(text[i] - '0');
    ++i;
  }
  text.remove_prefix(i);
  return value;
}

// The value 0-15 of a hexadecimal digit, or -1.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

LocalTime localTimeNow() {
  if (seam().fake) return seam().fake->time;
  const auto now = std::chrono::system_clock::now();
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch());
  const std::time_t secs = static_cast<std::time_t>(ms.count() / 1000);
  std::tm tm{};
  localtime_r(&secs, &tm);
  LocalTime t;
  t.year = tm.tm_year + 1900;
  t.month = tm.tm_mon + 1;
  t.day = tm.tm_mday;
  t.hour = tm.tm_hour;
  t.minute = tm.tm_min;
  t.second = std::min(tm.tm_sec, 59);
  t.millisecond = static_cast<int>(ms.count() % 1000);
  return t;
}

std::optional<std::string> computerName() {
  if (seam().fake) return seam().fake->computer;
  char buf[256] = {};
  if (gethostname(buf, sizeof buf - 1) != 0) return std::nullopt;
  return std::string(buf);
}

std::optional<std::string> userName() {
  if (seam().fake) return seam().fake->user;
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  if (size <= 0) size = 16384;
  std::string buf(static_cast<std::size_t>(size), '\0');
  passwd pw{};
  passwd* found = nullptr;
  if (getpwuid_r(geteuid(), &pw, buf.data(), buf.size(), &found) == 0 && found != nullptr &&
      found->pw_name != nullptr) {
    return std::string(found->pw_name);
  }
  // A user without an entry in the password database (common in
  // containers) is still known by the login environment.
  for (const char* var : {"LOGNAME", "USER"}) {
    const char* v = std::getenv(var);
    if (v != nullptr && v[0] != '\0') return std::string(v);
  }
  return std::nullopt;
}

unsigned processorTypeOf(std::string_view machine) {
  if (machine == "x86_64" || machine == "amd64") return 8664;
  if (machine == "i386") return 386;
  if (machine == "i486") return 486;
  if (machine == "i586" || machine == "i686") return 586;
  return 0;
}

unsigned processorType() {
  if (seam().fake) return seam().fake->processorType;
  utsname u{};
  if (uname(&u) != 0) return 0;
  return processorTypeOf(u.machine);
}

OsVersion parseRelease(std::string_view name, std::string_view release) {
  OsVersion v;
  v.name = std::string(name);
  v.major = takeNumber(release);
  if (!release.empty() && release.front() == '.') {
    release.remove_prefix(1);
    v.minor = takeNumber(release);
    if (!release.empty() && release.front() == '.') {
      release.remove_prefix(1);
      v.build = takeNumber(release);
    }
  }
  return v;
}

OsVersion osVersion() {
  if (seam().fake) return seam().fake->os;
  utsname u{};
  if (uname(&u) != 0) return OsVersion{};
  return parseRelease(u.sysname, u.release);
}

std::optional<HardwareAddress> parseHardwareAddress(std::string_view text) {
  // Exactly six pairs of hexadecimal digits separated by colons.
  if (text.size() != 17) return std::nullopt;
  HardwareAddress a{};
  for (std::size_t i = 0; i < 6; ++i) {
    const int hi = hexDigit(text[i * 3]);
    const int lo = hexDigit(text[i * 3 + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    if (i < 5 && text[i * 3 + 2] != ':') return std::nullopt;
    a[i] = static_cast<std::uint8_t>(hi * 16 + lo);
  }
  return a;
}

std::vector<HardwareAddress> adapterAddresses() {
  if (seam().fake) return seam().fake->adapters;
  std::vector<std::pair<long, HardwareAddress>> found;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/sys/class/net", ec)) {
    const auto address = firstLine(entry.path() / "address");
    if (!address) continue;
    const auto bytes = parseHardwareAddress(*address);
    if (!bytes) continue;
    long index = 0;
    if (const auto idx = firstLine(entry.path() / "ifindex")) {
      std::string_view digits = *idx;
      index = static_cast<long>(takeNumber(digits));
    }
    found.emplace_back(index, *bytes);
  }
  std::stable_sort(found.begin(), found.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<HardwareAddress> result;
  result.reserve(found.size());
  for (const auto& f : found) result.push_back(f.second);
  return result;
}

void useFakeSystemForTests(const FakeSystem& fake) {
  seam().fake = std::make_unique<FakeSystem>(fake);
}

void resetSysInfoForTests() { seam().fake.reset(); }

}  // namespace trevan::sysinfo
