// Tests of the stub drivers.
#include "graphics/drivers/stubs.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "graphics/core/devices.h"
#include "graphics/core/entry.h"
#include "graphics/core/errors.h"
#include "graphics/testing/core_fixture.h"

namespace trevan {
namespace {

using testing::errorReport;
using testing::joinLines;
using Lines = std::vector<std::string>;

// Gives each test below the core fixture's log, which flushLog and logLines read around the exits.
class StubDrivers : public testing::GraphicsCoreTest {};

TEST(StubDriverTable, EveryTypeWithoutADriverOfItsOwnHasOneStub) {
  EXPECT_EQ(kStubDrivers.size(), 53U);
  std::multiset<int> served;
  for (const StubDriver& s : kStubDrivers) {
    EXPECT_EQ(s.name.size(), 4U);
    for (int type : s.types)
      if (type != 0) served.insert(type);
  }
  // Types 1, 2, 7, 9 and 57 have drivers of their own, so no stub may list them; every other type
  // must appear in exactly one stub's list, so a type listed twice or left out fails here.
  for (int type = 1; type <= kDriverTypes; ++type) {
    const bool ownDriver = type == 1 || type == 2 || type == 7 || type == 9 || type == 57;
    EXPECT_EQ(served.count(type), ownDriver ? 0U : 1U) << type;
    EXPECT_EQ(kDriverTypeTable[type] == DriverKind::Stub, !ownDriver) << type;
    if (!ownDriver) {
      EXPECT_NE(stubDriverEntry(type), nullptr) << type;
      EXPECT_EQ(builtInDriver(type), stubDriverEntry(type)) << type;
    }
  }
  EXPECT_EQ(stubDriverEntry(57), nullptr);
}

TEST_F(StubDrivers, OpeningAStubDeviceWritesItsLineThenStops) {
  // Clears earlier output so the log read at the end holds only what the two opened devices write.
  flushLog();
  EXPECT_EXIT(NITDEV(2), ::testing::ExitedWithCode(1), "");
  EXPECT_EXIT(NITDEV(186), ::testing::ExitedWithCode(1), "");  // CC81 also serves code 86
  EXPECT_EQ(logLines(), joinLines({{" SNAP-Driver not impl. or at least not loaded          0"},
                                   errorReport(13, 3, 1, 1, 1, 2),
                                   {" CC81-Driver not impl. or at least not loaded          0"},
                                   errorReport(13, 3, 1, 1, 1, 186)}));
}

TEST_F(StubDrivers, StubAnswersControlsWithTheIllegalDeviceCode) {
  OrderBlock order;
  ControlBlock control;
  // STBDRV answers any function other than 1 and 2 with code 133 in control word 1 and writes no
  // line, as the empty log below shows.
  for (int function : {3, 4, 7}) {
    control.word(1) = 0;
    STBDRV(function, "META", order, control);
    EXPECT_EQ(control.word(1), 133) << function;
  }
  // An empty order is answered "nothing done".
  order.orderWord() = 0;
  control.word(1) = 0;
  // An order word of 0 is set to all ones and control word 1 is left alone, hence 0 expected.
  STBDRV(2, "META", order, control);
  EXPECT_EQ(order.orderWord(), 0xFFFFFFFFU);
  EXPECT_EQ(control.word(1), 0);
  EXPECT_TRUE(logLines().empty());
}

TEST_F(StubDrivers, AnyOtherOrderIsFatal) {
  VOPX();
  OrderBlock order;
  ControlBlock control;
  // A nonzero order word takes STBDRV's last path: code 133, then ERRHND ends the process with
  // exit code 1.
  order.orderWord() = makeOrderWord(8, 4, 255);
  flushLog();
  EXPECT_EXIT(STBDRV(2, "META", order, control), ::testing::ExitedWithCode(1), "");
  EXPECT_EQ(logLines(), errorReport(13, 4, 1, 17, 0, 2));
}

}  // namespace
}  // namespace trevan
