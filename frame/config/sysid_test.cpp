// Tests of the system identity, today's date and time, and the date
// conversions.
#include "frame/config/sysid.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "frame/config/configfiles.h"
#include "frame/testing/scratch.h"
#include "platform/recio.h"
#include "platform/sysinfo.h"

namespace trevan {
namespace {

using testing::fixedSystem;

// The expected values below (computer yard-pc, user erik, CPU id 0x34127856, clock 07-MAR-2024
// 09:05:03) are the ones the fixture's identity provides; the configuration each test reads is
// held in that identity.
class SysIdTest : public ::testing::Test {
 protected:
  // The identity is built anew before each test, so a configuration read by one test is not seen
  // by the next.
  void SetUp() override { identity_.emplace(); }
  void TearDown() override { identity_.reset(); }

  // Reads a configuration made of `records` (stored text of each line).
  void configure(const std::vector<std::string>& records) { identity_->home().configure(records); }

  // Held in an optional so it can be built in SetUp and destroyed in TearDown, not at fixture
  // construction.
  std::optional<testing::FixedIdentity> identity_;
};

TEST_F(SysIdTest, TodayAndTimeOfDayFromTheClock) {
  PaddedText date(11);
  DATNOW(date);
  EXPECT_EQ(date.str(), "07-MAR-2024");
  PaddedText numeric(10);
  DATTIM(numeric);
  // DATTIM writes eight characters and blank-pads the rest of the ten-character field.
  EXPECT_EQ(numeric.str(), "20240307  ");
  PaddedText time(10);
  TIMNOW(time);
  EXPECT_EQ(time.str(), "09:05:03  ");
  // A field too short for the LONG form stays blank.
  PaddedText shortDate(9);
  // The field starts non-blank so the test can tell that DATNOW blanks a field shorter than the
  // 11-character LONG form instead of leaving it as it was.
  shortDate.assign("xxxxxxxxx");
  DATNOW(shortDate);
  EXPECT_EQ(shortDate.str(), "         ");
}

TEST_F(SysIdTest, IdentityWithoutInstallationKey) {
  PaddedText inst(50), proc(50), os(50);
  int cpu = 0;
  // The flags start non-zero so the test shows that 0 is actually written.
  int letterCase = 7;
  SYSIDN(inst, proc, os, cpu, letterCase);
  EXPECT_EQ(inst.trimmed(), ", yard-pc");
  EXPECT_EQ(proc.trimmed(), "8664");
  EXPECT_EQ(os.trimmed(), "Linux 6.8 [12]");
  EXPECT_EQ(cpu, 0x34127856);
  EXPECT_EQ(letterCase, 0);
  PaddedText user(20), account(20);
  int batch = 5;
  USRIDN(user, account, batch);
  EXPECT_EQ(user.trimmed(), "erik");
  // The account is always blank, so none of it is in use.
  EXPECT_EQ(account.used(), 0u);
  EXPECT_EQ(batch, 0);
}

TEST_F(SysIdTest, IdentityWithInstallationAndLetterCase) {
  configure({"INSTALLATION NORTHYARD Offshore", "LETTER-CASE UPPER"});
  PaddedText inst(16), proc(4), os(50);
  int cpu = 0;
  int letterCase = 0;
  SYSIDN(inst, proc, os, cpu, letterCase);
  // The 16-character field cuts "NORTHYARD yard-pc" after "yard-p"; only the first word of the
  // INSTALLATION value appears.
  EXPECT_EQ(inst.str(), "NORTHYARD yard-p");
  EXPECT_EQ(letterCase, 1);
  // LETCAS reads the key on its own and agrees with the flag from SYSIDN.
  EXPECT_EQ(LETCAS(), 1);
}

TEST_F(SysIdTest, InstallationTooLongForTheComputerName) {
  configure({"INSTALLATION " + std::string(49, 'I')});
  PaddedText inst(60), proc(5), os(5);
  int cpu = 0;
  int letterCase = 0;
  SYSIDN(inst, proc, os, cpu, letterCase);
  // Although the 60-character field has room, no computer name follows a 49-character installation
  // name.
  EXPECT_EQ(inst.trimmed(), std::string(49, 'I'));
}

TEST_F(SysIdTest, LowerCaseUpperIsNotUpper) {
  // The comparison is case-sensitive: "upper" does not count as UPPER.
  configure({"LETTER-CASE upper"});
  EXPECT_EQ(LETCAS(), 0);
}

TEST_F(SysIdTest, ValuesAreReadOnceAndKept) {
  PaddedText name(80);
  CMPNAM(name);
  int cpu = 0;
  CPUIDN(cpu);
  PaddedText user(20), account(20);
  int batch = 0;
  USRIDN(user, account, batch);
  // After the first reads, a changed computer, user and adapter list must leave the kept values as
  // they were.
  sysinfo::FakeSystem other = fixedSystem();
  other.computer = "elsewhere";
  other.user = "someone";
  other.adapters.clear();
  sysinfo::useFakeSystemForTests(other);
  CMPNAM(name);
  EXPECT_EQ(name.trimmed(), "yard-pc");
  CPUIDN(cpu);
  EXPECT_EQ(cpu, 0x34127856);
  USRIDN(user, account, batch);
  EXPECT_EQ(user.trimmed(), "erik");
  // Dates and times are read at every call.
  PaddedText date(11);
  // Only the year changes; DATNOW reads the clock again and shows 2031.
  other.time.year = 2031;
  sysinfo::useFakeSystemForTests(other);
  DATNOW(date);
  EXPECT_EQ(date.str(), "07-MAR-2031");
}

TEST_F(SysIdTest, FailingServicesGiveBlankNames) {
  sysinfo::FakeSystem f = fixedSystem();
  f.computer.reset();
  f.user.reset();
  sysinfo::useFakeSystemForTests(f);
  PaddedText name(10);
  CMPNAM(name);
  EXPECT_EQ(name.str(), std::string(10, ' '));
  PaddedText user(20), account(20);
  int batch = 0;
  USRIDN(user, account, batch);
  EXPECT_EQ(user.used(), 0u);

  // A name longer than the service's buffer is a failure too.
  resetSystemIdentityForTests();
  f.computer = std::string(50, 'c');
  sysinfo::useFakeSystemForTests(f);
  CMPNAM(name);
  // A 50-character computer name counts as a failure, so nothing of it is in use.
  EXPECT_EQ(name.used(), 0u);
}

// Adapters and the CPU id they give.
struct AdapterCase {
  std::vector<sysinfo::HardwareAddress> adapters;
  int id;
};

TEST_F(SysIdTest, CpuIdFromTheAdapters) {
  // An all-zero address counts as unreadable.
  const sysinfo::HardwareAddress zero{};
  const sysinfo::HardwareAddress a{0x00, 0x11, 0x22, 0x33, 0x44, 0x55};
  const sysinfo::HardwareAddress b{0x00, 0x00, 0x01, 0x02, 0x03, 0x04};
  const sysinfo::HardwareAddress top{0x00, 0x00, 0x00, 0xff, 0x00, 0x00};
  // The id takes bytes 3, 2, 5 and 4 of the address, highest first: for a (00 11 22 33 44 55) that
  // gives 0x33225544, for b 0x02010403, and for top 0xff000000, which becomes 0x7f000000 once the
  // top bit is cleared.
  const std::vector<AdapterCase> cases{
      {{a}, 0x33225544},
      {{a, b}, 0x02010403},            // the last adapter counts
      {{zero, a, b, zero}, 0x33225544},  // last unreadable: the first readable one
      {{top}, 0x7f000000},             // top bit cleared
      {{}, 202403},                    // no adapter: year and month
      {{zero}, 202403},
  };
  for (const AdapterCase& c : cases) {
    // The reset is needed because the CPU id is kept after its first read, so each case would
    // otherwise see the first case's id.
    resetSystemIdentityForTests();
    sysinfo::FakeSystem f = fixedSystem();
    f.adapters = c.adapters;
    sysinfo::useFakeSystemForTests(f);
    int id = -1;
    CPUIDN(id);
    EXPECT_EQ(id, c.id) << "with " << c.adapters.size() << " adapters";
  }
}

// One DATFMT conversion: input, output width, expected output (from "@@@...").
struct FormatCase {
  std::string in;
  std::size_t width;
  std::string out;
};

TEST(DateTest, DatfmtConvertsBetweenTheForms) {
  const std::vector<FormatCase> cases{
      {"20110118", 11, "18-JAN-2011"},
      {"18-JAN-2011", 8, "20110118"},
      {" 3-NOV-2010", 8, "20101103"},
      {"110118", 9, "18-JAN-11"},
      {"18-JAN-11", 6, "110118"},
      {" 3-DEC-99", 6, "991203"},
      {"20111231 trailing", 12, "31-DEC-2011 "},
      {"20110118", 10, "@@@@@@@@@@"},  // field too short
      {"20111318", 11, "@@@@@@@@@@@"},  // month 13
      {"18-XYZ-2011", 8, "@@@@@@@@"},   // no such month
      {"2011011", 11, "@@@@@@@@@@@"},   // seven characters
      {"", 11, "@@@@@@@@@@@"},
  };
  for (const FormatCase& c : cases) {
    // The output starts as all '@', so a conversion that leaves it unchanged is visible.
    PaddedText out(std::string(c.width, '@'), c.width);
    DATFMT(c.in, out);
    EXPECT_EQ(out.str(), c.out) << "DATFMT of '" << c.in << "'";
  }
}

// One DATCNV call and its expected status and second date.
struct ConvertCase {
  std::string op;
  std::string date;
  std::string date2;
  int status;
  std::string date2After;
};

TEST(DateTest, DatcnvJulianDaysFormsAndDifferences) {
  // In a DIF case, 01-MAR-2024 minus 28-FEB-2024 is 2 because 2024 has a 29 February. "1-MAR-2024"
  // and "3-NOV-2010" have ten characters, neither LONG nor yyyymmdd, so they give -1.
  const std::vector<ConvertCase> cases{
      {"JULIAN", "01-JAN-2000", "", 2451545, ""},
      {"JULIAN", "20000101", "", 2451545, ""},
      {"julian", "01-jan-2000", "", 2451545, ""},
      {"DIF", "18-JAN-2011", "20110101", 17, "20110101"},
      {"DIF", "20110101", "18-JAN-2011", -17, "18-JAN-2011"},
      {"DIF", "01-MAR-2024", "28-FEB-2024", 2, "28-FEB-2024"},
      {"DIF", "01-MAR-2024", "1-MAR-2024", -1, "1-MAR-2024"},
      {"FORMAT", " 3-NOV-2010", "", 2, ""},
      {"FORMAT", "20101103", "", 1, ""},
      {"LONG", "20101103", "", 0, "03-NOV-2010"},
      {"SHORT", " 3-NOV-2010", "", 0, "20101103"},
      {"SHORT", "3-NOV-2010", "", -1, ""},
      {"JULIAN", "20101303", "", -1, ""},
      {"JULIAN", "20101100", "", -1, ""},
      {"JULIAN", "32-JAN-2010", "", -1, ""},
      {"WEEKDAY", "20101103", "", -1, ""},
  };
  for (const ConvertCase& c : cases) {
    PaddedText date2(c.date2, 12);
    // The status starts at 99 so every case shows that DATCNV wrote one.
    int status = 99;
    DATCNV(c.op, c.date, date2, status);
    EXPECT_EQ(status, c.status) << c.op << " " << c.date;
    // date2 is checked after every call: LONG and SHORT fill it, while every other operation, and
    // every -1 result, leaves it as given.
    EXPECT_EQ(date2.trimmed(), c.date2After) << c.op << " " << c.date;
  }
}

}  // namespace
}  // namespace trevan
