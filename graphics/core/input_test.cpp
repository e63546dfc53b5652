// Tests of the input tools: tool words, reads and writes through the
// driver, the wait on a list of tools and the sampling routines, on the
// recording driver with scripted tools.
#include "graphics/core/input.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <functional>
#include <string>
#include <vector>

#include "graphics/core/devices.h"
#include "graphics/core/entry.h"
#include "graphics/core/protocol.h"
#include "graphics/testing/core_fixture.h"
#include "graphics/testing/tool_script.h"

namespace trevan {
namespace {

using testing::errorReport;
using testing::joinLines;
using Lines = std::vector<std::string>;

// The control word of a real, as the recording driver shows it.
std::string realWord(float r) { return std::to_string(std::bit_cast<std::int32_t>(r)); }

// Each test opens a device on the recording driver and drives the input routines. It then compares
// the control words the driver received, what the tool script saw and the lines written to the
// log.
class Input : public testing::GraphicsCoreTest {
 protected:
  // Opens device `code` on the recording driver with the scripted tools.
  void open(int code = 72) {
    // The script answers waits, reads and writes for the device under `code`. Installing it before
    // NITDEV lets it serve the open as well.
    tools.attach(driver.installAs(code));
    NITDEV(code);
    // Clearing the driver after NITDEV leaves only the input routine's own traffic to compare.
    driver.clear();
  }

  testing::ToolScript tools;  // the tools of the device opened by open()
};

// Each driver word is class * 256 + tool number, so 911 (class 9, tool 11) gives 9 * 256 + 11 =
// 2315 and 3 (class 0) stays 3. Position 2 is used because no case carries a device code, so
// nothing is reported.
TEST_F(Input, ToolWordsGoToTheDriverAsToolPlus256TimesClass) {
  const std::vector<std::pair<int, int>> cases = {
      {201, 513}, {211, 523}, {3, 3}, {401, 1025}, {802, 2050}, {911, 2315}, {999, 2403}};
  for (const auto& [tool, driverTool] : cases) EXPECT_EQ(TOLWRD(tool, 2), driverTool) << tool;
  EXPECT_TRUE(logLines().empty());
}

// Both devices are open and 72 is current. The device code 6 in bits 10-15 of the first tool word
// sends the read to device 6 (a read of tool 513 for two reals, then control 67). Afterwards
// device 72 is current again.
TEST_F(Input, DeviceCodeInAToolWordSelectsThatDeviceForTheTransferOnly) {
  driver.installAs(6);
  tools.attach(driver.installAs(72));
  NITDEV(6);
  NITDEV(72);
  driver.clear();
  std::array<float, 2> position{};
  REATOL(201 + 6 * 1024, {}, 0, position, 2);
  EXPECT_EQ(driver.textsWithDevice(), (Lines{"6: C72 [513,0,1,2,81]", "6: C67 [0]"}));
  EXPECT_EQ(deviceTable().currentCode, 72);
  // After the first tool of a wait it is reported and the current device is used.
  driver.clear();
  // The script's wait answers position 2, so the second tool's data are read.
  tools.waitAnswers = {2};
  const std::array<int, 3> list = {201, 211 + 6 * 1024, -1};
  EXPECT_EQ(INWAIT(-1.0F, list, {}, 0, position, 2), 2);
  // The second word still carries device code 6. This is reported as error 41 at severity 2 (code
  // 412), with the whole tool word as its value, and the code is then dropped.
  EXPECT_EQ(logLines(), errorReport(41, 2, 4, 80, 2, 211 + 6 * 1024));
  ASSERT_EQ(tools.waits.size(), 1U);
  // Both tools go to the driver as plain driver words: 211 becomes 2 * 256 + 11 = 523.
  EXPECT_EQ(tools.waits[0].tools, (std::vector<int>{513, 523}));
  EXPECT_EQ(tools.toolsRead, (std::vector<int>{523}));
  // With the device code ignored, the wait and the read all stay on the current device 72.
  for (const std::string& t : driver.textsWithDevice()) EXPECT_TRUE(t.starts_with("72: ")) << t;
}

// ---- Range checks --------------------------------------------------------------------

struct RangeCase {
  // The case's label, used in the failure message.
  const char* what;              // the call
  std::function<void()> call;    // the call itself
  int routine;                   // routine number in the report
  int argument;                  // argument number in the report
  int value;                     // value in the report
};

TEST_F(Input, ToolKindsAndCountsOutsideTheirRangesAreFatal) {
  open();
  // The arrays are static so that the capture-free lambdas below can reach them. They are sized
  // one past each limit (81 integers, 41 reals, 10001 points), so a count past its range fails its
  // range check rather than outrunning the array.
  static std::array<int, 10> names{};
  static std::array<int, 81> integers{};
  static std::array<float, 41> reals{};
  static std::array<float, 10001> many{};
  static int number = 0;
  static float x = 0, y = 0;
  static int tool = 0, state = 0;
  const std::vector<RangeCase> cases = {
      {"SMPLOC 200", [] { SMPLOC(200, x, y); }, 228, 1, 200},
      {"SMPLOC 300", [] { SMPLOC(300, x, y); }, 228, 1, 300},
      {"REQLOC 3", [] { REQLOC(3, x, y); }, 223, 1, 3},
      {"SMPBUT 399", [] { SMPBUT(399, tool, state); }, 229, 1, 399},
      {"SMPBUT 500", [] { SMPBUT(500, tool, state); }, 229, 1, 500},
      {"SMPHIT 4", [] { SMPHIT(4, 1, names, number); }, 226, 1, 4},
      {"SMPHIT -3", [] { SMPHIT(-3, 1, names, number); }, 226, 1, -3},
      {"ECHTOL 1", [] { ECHTOL(1, {}, 0, {}, 0); }, 242, 1, 1},
      {"ECHTOL 1000", [] { ECHTOL(1000, {}, 0, {}, 0); }, 242, 1, 1000},
      {"REATOL 81 integers", [] { REATOL(201, integers, 81, {}, 0); }, 81, 3, 81},
      {"WRITOL 41 reals", [] { WRITOL(201, {}, 0, reals, 41); }, 82, 5, 41},
      {"REATOL -1 reals", [] { REATOL(201, {}, 0, reals, -1); }, 81, 5, -1},
      {"SMPHIT N 11", [] { SMPHIT(3, 11, names, number); }, 226, 2, 11},
      {"SMPHIT N 0", [] { SMPHIT(3, 0, names, number); }, 226, 2, 0},
      {"NXTHIT N 0", [] { NXTHIT(0, names, number); }, 219, 1, 0},
      {"HITPOL 2 points", [] { HITPOL(many, many, 2); }, 218, 3, 2},
      {"HITPOL 10001 points", [] { HITPOL(many, many, 10001); }, 218, 3, 10001},
      {"HITPOL more points than given",
       [] { HITPOL(std::span(many).first(4), std::span(many).first(4), 5); }, 218, 3, 5},
  };
  // Every case runs in a dying child with exit code 1. Each is expected to add one fatal report
  // (error 11, severity 3) naming the routine, argument and value, in the order of the cases.
  flushLog();
  std::vector<Lines> expected;
  for (const RangeCase& c : cases) {
    EXPECT_EXIT(c.call(), ::testing::ExitedWithCode(1), "") << c.what;
    expected.push_back(errorReport(11, 3, 2, c.routine, c.argument, c.value));
  }
  Lines all;
  for (const Lines& e : expected) all.insert(all.end(), e.begin(), e.end());
  EXPECT_EQ(logLines(), all);
}

// These are the edge values of each kind, accepted without a report. Device 6 is current, so the
// device code in 299 + 6 * 1024 names the device already in use and leaves 6 current.
TEST_F(Input, ToolsAtTheEdgesOfTheirKindsAndWithADeviceCodeAreAccepted) {
  open(6);
  float x = 0, y = 0;
  int tool = 0, state = 0;
  SMPLOC(201, x, y);
  SMPLOC(299 + 6 * 1024, x, y);
  SMPBUT(400, tool, state);
  SMPBUT(499, tool, state);
  ECHTOL(2, {}, 0, {}, 0);
  ECHTOL(999, {}, 0, {}, 0);
  EXPECT_TRUE(logLines().empty());
  EXPECT_EQ(deviceTable().currentCode, 6);
}

// ---- Reads and writes ------------------------------------------------------------------

TEST_F(Input, ReadKeepsTheWindowOfTheInputWriteSendsTheData) {
  // Before any read, the window of the input state is 1.
  open();
  int window = 0;
  READWI(window);
  EXPECT_EQ(window, 1);  // no input yet
  // The scripted read gives integers 7 and 8, window 3 and two reals.
  tools.reads = {{{7, 8}, 3, {0.25F, 0.75F}}};
  std::array<int, 2> integers{};
  std::array<float, 2> reals{};
  REATOL(201, integers, 2, reals, 2);
  EXPECT_EQ(integers, (std::array<int, 2>{7, 8}));
  EXPECT_EQ(reals, (std::array<float, 2>{0.25F, 0.75F}));
  READWI(window);
  EXPECT_EQ(window, 3);
  const std::array<int, 3> data = {5, 6, 7};
  const std::array<float, 1> real = {1.5F};
  WRITOL(401, data, 3, real, 1);
  // A read of tool 513 for 2 integers and 2 reals, and a write of tool 1025 (401 = class 4, tool
  // 1) with 3 integers and 1 real. Control 67 follows each one to fetch the driver's pending
  // error.
  EXPECT_EQ(driver.texts(),
            (Lines{"C72 [513,2,1,2,81]", "C67 [0]", "C73 [1025,3,1,1,81]", "C67 [0]"}));
  ASSERT_EQ(tools.writes.size(), 1U);
  EXPECT_EQ(tools.writes[0].integers, (std::vector<int>{5, 6, 7}));
  EXPECT_EQ(tools.writes[0].reals, (std::vector<float>{1.5F}));
  // A write also carries a window word, here 1.
  EXPECT_EQ(tools.writes[0].windowWord, 1);
  EXPECT_TRUE(logLines().empty());
}

// Integers fill positions 1-80 of the order block and reals start at 81. With 80 integers there is
// no separate place left for the window word between them.
TEST_F(Input, EightyIntegersLeaveNoRoomForTheWindowWord) {
  open();
  tools.reads = {{{}, 3}};
  std::array<int, 80> integers{};
  std::array<float, 1> reals = {2.5F};
  // This read sets the last window to 3. The later read is checked against it.
  REATOL(201, integers, 2, {}, 0);
  // A write: the first real is not overwritten by a window word.
  integers.fill(4);
  WRITOL(211, integers, 80, reals, 1);
  ASSERT_EQ(tools.writes.size(), 1U);
  EXPECT_EQ(tools.writes[0].reals, (std::vector<float>{2.5F}));
  EXPECT_EQ(tools.writes[0].integers, std::vector<int>(80, 4));
  // A read: the first real comes back as the device gave it, the window of
  // the last input stays.
  tools.reads = {{std::vector<int>(80, 9), 5, {4.5F}}};
  REATOL(211, integers, 80, reals, 1);
  EXPECT_EQ(reals[0], 4.5F);
  EXPECT_EQ(integers[79], 9);
  int window = 0;
  READWI(window);
  EXPECT_EQ(window, 3);
}

TEST_F(Input, DriverErrorOfATransferIsReportedWithItsCode) {
  testing::DeviceScript& dev = driver.installAs(72);
  tools.attach(dev);
  NITDEV(72);
  // The pending error 411 is fetched by control 67 after the read. It is logged as error 41,
  // severity 1, for routine 81 (REATOL).
  dev.pendingErrors = {411};
  std::array<int, 1> integers{};
  REATOL(205, integers, 1, {}, 0);
  EXPECT_EQ(logLines(), errorReport(41, 1, 2, 81, 1, 0));
  // The routine carries on: the next read is as any other.
  REATOL(205, integers, 1, {}, 0);
  EXPECT_EQ(tools.toolsRead.size(), 2U);
}

// VOPX clears the setup flag. The next tool routine sets the state up again, so the window from
// before VOPX (6) is gone.
TEST_F(Input, VopxSetsTheInputStateUpAgain) {
  open();
  tools.reads = {{{}, 6}};
  REATOL(201, {}, 0, {}, 0);
  EXPECT_EQ(inputState().lastWindow, 6);
  VOPX();
  EXPECT_FALSE(inputState().setUp);
  open();
  int window = 0;
  READWI(window);
  EXPECT_EQ(window, 1);
}

// ---- Sampling routines ------------------------------------------------------------------

TEST_F(Input, SamplingRoutinesAskForASampleAndReadIt) {
  // The first scripted read gives the locator's two reals with window 2. The second gives the
  // button state 1 with window 4.
  open();
  tools.reads = {{{}, 2, {0.1F, 0.2F}}, {{1}, 4}};
  float x = 0, y = 0;
  SMPLOC(211, x, y);
  EXPECT_EQ(x, 0.1F);
  EXPECT_EQ(y, 0.2F);
  int tool = 0, state = 0;
  SMPBUT(402, tool, state);
  EXPECT_EQ(tool, 402);
  EXPECT_EQ(state, 1);
  int window = 0;
  READWI(window);
  EXPECT_EQ(window, 4);
  const std::array<int, 2> shape = {3, 5};
  ECHTOL(901, shape, 2, {}, 0);
  // Each sample first writes the single integer -2 to the tool and then reads it back. Locator 211
  // is 523 and button 402 is 4 * 256 + 2 = 1026. ECHTOL only writes, here to 901 = 2305.
  EXPECT_EQ(driver.texts(),
            (Lines{"C73 [523,1,1,0,81]", "C67 [0]", "C72 [523,0,1,2,81]", "C67 [0]",
                   "C73 [1026,1,1,0,81]", "C67 [0]", "C72 [1026,1,1,0,81]", "C67 [0]",
                   "C73 [2305,2,1,0,81]", "C67 [0]"}));
  ASSERT_EQ(tools.writes.size(), 3U);
  EXPECT_EQ(tools.writes[0].integers, std::vector<int>{-2});
  EXPECT_EQ(tools.writes[1].integers, std::vector<int>{-2});
  EXPECT_EQ(tools.writes[2].integers, (std::vector<int>{3, 5}));
}

TEST_F(Input, RequestWaitsWithoutTimeOutOnTheOneTool) {
  // The first wait answers position 1. The second answers -1, the answer that a timed wait turns
  // into 0.
  open();
  tools.waitAnswers = {1, -1};
  tools.reads = {{{}, 2, {0.3F, 0.4F}}};
  float x = 0, y = 0;
  REQLOC(201, x, y);
  EXPECT_EQ(x, 0.3F);
  EXPECT_EQ(y, 0.4F);
  // The wait passes the time-out -1 as the bit pattern of the real.
  EXPECT_EQ(driver.texts(), (Lines{"C70 [1,1,0,0," + realWord(-1.0F) + "]", "C72 [513,0,1,2,81]",
                                   "C67 [0]"}));
  // REQLOC keeps its one tool and the -1 end in the input state's request list.
  EXPECT_EQ(inputState().requestList, (std::array<int, 2>{201, -1}));
  // A driver that gives up all the same leaves the position alone.
  REQLOC(211, x, y);
  EXPECT_EQ(x, 0.3F);
  EXPECT_EQ(tools.toolsRead.size(), 1U);
}

// ---- The wait --------------------------------------------------------------------------

TEST_F(Input, WaitOnTwentyToolsWarnsAndWaitsOnThoseTwenty) {
  // The tools 201-220 give twenty driver words, each computed at position 2 so no device code
  // applies.
  open();
  std::vector<int> list;
  std::vector<int> driverTools;
  for (int t = 201; t <= 220; ++t) {
    list.push_back(t);
    driverTools.push_back(TOLWRD(t, 2));
  }
  // Followed by -1, and followed by one more tool: the same wait.
  std::vector<int> ended = list;
  ended.push_back(-1);
  std::vector<int> longer = list;
  longer.push_back(221);
  // Both waits answer position 20, the last tool.
  tools.waitAnswers = {20, 20};
  std::array<int, 1> integers{};
  EXPECT_EQ(INWAIT(-1.0F, ended, integers, 1, {}, 0), 20);
  EXPECT_EQ(INWAIT(-1.0F, longer, integers, 1, {}, 0), 20);
  // Both lists draw the warning 421 (error 42, severity 1) with the value 20, even the one whose
  // -1 comes right after the twentieth tool. Both waits then go to the driver with the same twenty
  // tools.
  EXPECT_EQ(logLines(),
            joinLines({errorReport(42, 1, 2, 80, 2, 20), errorReport(42, 1, 3, 80, 2, 20)}));
  ASSERT_EQ(tools.waits.size(), 2U);
  EXPECT_EQ(tools.waits[0].tools, driverTools);
  EXPECT_EQ(tools.waits[1].tools, driverTools);
  // The fired tool's data are read.
  EXPECT_EQ(tools.toolsRead, (std::vector<int>{TOLWRD(220, 2), TOLWRD(220, 2)}));
}

// A driver answer of -1 makes INWAIT answer 0. The integers keep their 5s because nothing is read.
TEST_F(Input, TimeOutReturnsZeroAndReadsNothing) {
  open();
  tools.waitAnswers = {-1};
  const std::array<int, 2> list = {201, -1};
  std::array<int, 2> integers = {5, 5};
  EXPECT_EQ(INWAIT(2.5F, list, integers, 2, {}, 0), 0);
  // The time-out 2.5 reaches the driver unchanged, as its bit pattern.
  EXPECT_EQ(driver.texts(), (Lines{"C70 [1,1,0,0," + realWord(2.5F) + "]"}));
  EXPECT_EQ(integers, (std::array<int, 2>{5, 5}));
  EXPECT_TRUE(logLines().empty());
}

// Only device 6 has the script, so everything must go to device 6.
TEST_F(Input, WaitOnAnotherDeviceSelectsTheCurrentOneAgain) {
  tools.attach(driver.installAs(6));
  driver.installAs(72);
  NITDEV(6);
  NITDEV(72);
  driver.clear();
  tools.waitAnswers = {2};
  tools.reads = {{{65}, 3, {0.5F, 0.25F}}};
  // The device code is on the first tool, so the whole wait uses device 6. The answer 2 selects
  // tool 201 (driver word 513), which is read on device 6.
  const std::array<int, 3> list = {401 + 6 * 1024, 201, -1};
  std::array<int, 1> integers{};
  std::array<float, 2> reals{};
  EXPECT_EQ(INWAIT(-1.0F, list, integers, 1, reals, 2), 2);
  EXPECT_EQ(integers[0], 65);
  EXPECT_EQ(reals, (std::array<float, 2>{0.5F, 0.25F}));
  EXPECT_EQ(driver.textsWithDevice(), (Lines{"6: C70 [1,2,0,0," + realWord(-1.0F) + "]",
                                             "6: C72 [513,1,1,2,81]", "6: C67 [0]"}));
  EXPECT_EQ(tools.waits[0].tools, (std::vector<int>{1025, 513}));
  // After the wait, device 72 is current again, while the window 3 of the read is kept.
  EXPECT_EQ(deviceTable().currentCode, 72);
  int window = 0;
  READWI(window);
  EXPECT_EQ(window, 3);
}

TEST_F(Input, WaitThatCannotEndOrGetsANonsenseAnswerIsFatal) {
  open();
  struct Case {
    const char* what;         // the case
    std::vector<int> list;    // the tool list
    int answer;               // the driver's answer
    int code;                 // the error code reported
    int value;                // its value
  };
  // A list that starts with -1 and a driver answer of 0 both mean no tool can fire (403, value 0).
  // An answer below -1 or past the last tool gives 193 with the answer as its value.
  const std::vector<Case> cases = {
      {"empty list", {-1, 201}, 1, 403, 0},
      {"no tool can fire", {201, -1}, 0, 403, 0},
      {"answer below -1", {201, -1}, -2, 193, -2},
      {"position beyond the list", {201, 202, -1}, 3, 193, 3},
  };
  flushLog();
  Lines expected;
  for (const Case& c : cases) {
    tools.waitAnswers = {c.answer};
    EXPECT_EXIT(INWAIT(-1.0F, c.list, {}, 0, {}, 0), ::testing::ExitedWithCode(1), "") << c.what;
    // Every case reports routine 80 (INWAIT) and argument 2 at severity 3.
    const Lines report = errorReport(c.code / 10, 3, 2, 80, 2, c.value);
    expected.insert(expected.end(), report.begin(), report.end());
  }
  EXPECT_EQ(logLines(), expected);
}

}  // namespace
}  // namespace trevan
