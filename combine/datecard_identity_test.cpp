// The program's DATE card with a fixed clock, computer, user and a
// configured installation: every character of its four text lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combine/loadsfile.h"
#include "frame/testing/scratch.h"
#include "platform/sysinfo.h"

namespace trevan {
namespace {

TEST(DateCardIdentityTest, LinesShowDateTimeProgramComputerInstallationAndUser) {
  sysinfo::FakeSystem f = testing::fixedSystem();
  f.adapters.clear();
  testing::FixedIdentity identity(f);
  ASSERT_NO_FATAL_FAILURE(identity.home().configure({"INSTALLATION NorthYard"}));

  std::vector<PaddedText> lines(4, PaddedText(72));
  DATHDR("TREVAN", "5.4-09", "18-JAN-2011", 4, lines);
  const std::string blank8(8, ' ');
  EXPECT_EQ(lines[0].str(), blank8 + "DATE:     07-MAR-2024         TIME:         09:05:03            ");
  EXPECT_EQ(lines[1].str(), blank8 + "PROGRAM:  TAVRO TREVAN        VERSION:      5.4-09 18-JAN-2011  ");
  EXPECT_EQ(lines[2].str(), blank8 + "COMPUTER: 8664 LINUX 6.8 [12] INSTALLATION: NORTHYARD YARD-P    ");
  EXPECT_EQ(lines[3].str(), blank8 + "USER:     ERIK                ACCOUNT:                          ");
}

}  // namespace
}  // namespace trevan
