// System information from Linux: the local date and time, the computer
// name, the user name, the processor type number, the operating-system
// version and the hardware addresses of the network adapters.
//
// Every question goes through one seam: by default the answers come from the
// running system; a test may put a fixed set of answers in its place
// (useFakeSystemForTests) so that dates, times and identities are exact.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace trevan::sysinfo {

// A local date and time of day.
struct LocalTime {
  int year = 2000;      // four-digit year
  int month = 1;        // 1 to 12
  int day = 1;          // 1 to 31
  int hour = 0;         // 0 to 23
  int minute = 0;       // 0 to 59
  int second = 0;       // 0 to 59
  int millisecond = 0;  // 0 to 999
};

// The six bytes of a network adapter's hardware address.
using HardwareAddress = std::array<std::uint8_t, 6>;

// The operating system's name and version numbers.
struct OsVersion {
  std::string name;    // system name, such as "Linux"
  unsigned major = 0;  // first number of the release
  unsigned minor = 0;  // second number of the release
  unsigned build = 0;  // third number of the release
};

// The fixed answers a test puts in place of the running system.
struct FakeSystem {
  LocalTime time;                            // answer of localTimeNow()
  std::optional<std::string> computer;       // answer of computerName()
  std::optional<std::string> user;           // answer of userName()
  unsigned processorType = 0;                // answer of processorType()
  OsVersion os;                              // answer of osVersion()
  std::vector<HardwareAddress> adapters;     // answer of adapterAddresses()
};

// The local date and time now.
LocalTime localTimeNow();
// The computer's name, or nothing when it cannot be read.
std::optional<std::string> computerName();
// The login name of the user running the program, or nothing.
std::optional<std::string> userName();
// A number for the kind of processor: 386, 486 or 586 for the 32-bit x86
// family, 8664 for x86-64, 0 for any other kind.
unsigned processorType();
// The operating system's name and release numbers.
OsVersion osVersion();
// The hardware addresses of the network adapters in the order of their
// interface numbers; adapters whose address is not six bytes are left out.
std::vector<HardwareAddress> adapterAddresses();

// The processor type number for a machine name as uname gives it.
unsigned processorTypeOf(std::string_view machine);
// The release numbers read from a release text such as "6.8.12-generic".
OsVersion parseRelease(std::string_view name, std::string_view release);
// The six bytes of a hardware address written as "02:fc:00:00:00:01", or
// nothing when the text is not such an address.
std::optional<HardwareAddress> parseHardwareAddress(std::string_view text);

// Answers every question from `fake` from now on.
void useFakeSystemForTests(const FakeSystem& fake);
// Answers from the running system again.
void resetSysInfoForTests();

}  // namespace trevan::sysinfo
