// Tests of the system-information seam and its parsers.
#include "platform/sysinfo.h"

#include <gtest/gtest.h>

namespace trevan::sysinfo {
namespace {

TEST(SysInfoTest, ParsesHardwareAddresses) {
  // Hex digits are read in either case, so "0A" and "ff" give 0x0a and 0xff.
  EXPECT_EQ(parseHardwareAddress("02:fc:00:0A:ff:01"),
            (HardwareAddress{0x02, 0xfc, 0x00, 0x0a, 0xff, 0x01}));
  EXPECT_EQ(parseHardwareAddress("00:00:00:00:00:00"), HardwareAddress{});
  // Five pairs, eight pairs, dashes instead of colons and the non-hex "g" each give nothing.
  EXPECT_EQ(parseHardwareAddress("02:fc:00:0a:ff"), std::nullopt);
  EXPECT_EQ(parseHardwareAddress("02:fc:00:0a:ff:01:02:03"), std::nullopt);
  EXPECT_EQ(parseHardwareAddress("02-fc-00-0a-ff-01"), std::nullopt);
  EXPECT_EQ(parseHardwareAddress("0g:fc:00:0a:ff:01"), std::nullopt);
}

TEST(SysInfoTest, ParsesReleasesAndMachines) {
  // The text after the third number ("-generic") is ignored, so "6.8.12" gives 6, 8 and 12.
  const OsVersion v = parseRelease("Linux", "6.8.12-generic");
  EXPECT_EQ(v.name, "Linux");
  EXPECT_EQ(v.major, 6u);
  EXPECT_EQ(v.minor, 8u);
  EXPECT_EQ(v.build, 12u);
  // A release with only two numbers leaves build at its default 0.
  const OsVersion w = parseRelease("Linux", "5.10");
  EXPECT_EQ(w.minor, 10u);
  EXPECT_EQ(w.build, 0u);
  EXPECT_EQ(processorTypeOf("x86_64"), 8664u);
  // i686 is counted as 586, the highest 32-bit number the header lists; a non-x86 machine such as
  // aarch64 gives 0.
  EXPECT_EQ(processorTypeOf("i686"), 586u);
  EXPECT_EQ(processorTypeOf("i486"), 486u);
  EXPECT_EQ(processorTypeOf("aarch64"), 0u);
}

TEST(SysInfoTest, FakeAnswersUntilReset) {
  FakeSystem f;
  f.time = {1999, 12, 31, 23, 59, 58, 999};
  f.computer = "fake";
  // The user is left empty, so userName() must answer nothing even where the real user name can be
  // read.
  f.user.reset();
  f.processorType = 586;
  f.os = {"Linux", 1, 2, 3};
  f.adapters = {{1, 2, 3, 4, 5, 6}};
  useFakeSystemForTests(f);
  EXPECT_EQ(localTimeNow().year, 1999);
  EXPECT_EQ(localTimeNow().millisecond, 999);
  EXPECT_EQ(computerName(), "fake");
  EXPECT_EQ(userName(), std::nullopt);
  EXPECT_EQ(processorType(), 586u);
  EXPECT_EQ(osVersion().build, 3u);
  EXPECT_EQ(adapterAddresses().size(), 1u);
  // After the reset the answers come from the running system, so only ranges are checked: a recent
  // year, a month of 1 to 12, a non-empty system name and six-byte addresses.
  resetSysInfoForTests();
  const LocalTime now = localTimeNow();
  EXPECT_GE(now.year, 2020);
  EXPECT_TRUE(now.month >= 1 && now.month <= 12);
  EXPECT_NE(osVersion().name, "");
  for (const HardwareAddress& a : adapterAddresses()) EXPECT_EQ(a.size(), 6u);
}

}  // namespace
}  // namespace trevan::sysinfo
