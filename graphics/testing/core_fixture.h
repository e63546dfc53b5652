// Test support: a fixture for tests of the graphics core and its drivers.
//
// Each test starts from the core's state after load, with the message log
// (unit 6) on a fresh file and a recording driver ready to be installed;
// everything is reset again when the test ends. errorReport() gives the
// seven lines of an error report as the log holds them.
//
// Fatal reports stop the program: run them with EXPECT_EXIT and call
// flushLog() first, so that the child does not write the parent's buffered
// records a second time; after the child has ended, logLines() holds what it
// wrote.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "frame/start/utilor.h"
#include "graphics/core/entry.h"
#include "graphics/testing/recording_driver.h"
#include "platform/recio.h"
#include "platform/testing/test_files.h"

namespace trevan::testing {

// The seven report lines of an error: error number, severity, call number,
// routine number, argument number, value (version 9408).
inline std::vector<std::string> errorReport(int error, int severity, int call, int routine,
                                            int argument, int value) {
  const auto line = [](const char* label, int v) {
    return std::string(" ") + label + " " + formatIntegerField(v, 10);
  };
  return {line("**VOPX ERROR   ", error),    line("* SEVERITY     ", severity),
          line("* CALL NO.     ", call),     line("* ROUTINE NO.  ", routine),
          line("* ARGUMENT NO. ", argument), line("* VALUE        ", value),
          line("**VOPX VERSION ", 9408)};
}

// The lines of every part, one part after the other.
inline std::vector<std::string> joinLines(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// The fixture: a fresh core, the message log on a scratch file, a recorder.
class GraphicsCoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    recio::reset();
    resetGraphicsCoreForTests();
    logPath_ = dir_.path() + "/TREVAN.MLG";
    ASSERT_EQ(recio::open(6, logPath_, recio::Disposition::New, recio::Form::Formatted), 0);
  }
  void TearDown() override {
    resetGraphicsCoreForTests();
    recio::reset();
  }

  // The lines of the message log so far.
  std::vector<std::string> logLines() {
    (void)recio::flush(6);
    return slurpLines(logPath_);
  }
  // Writes out what the message log holds in its buffer (before a death test).
  void flushLog() { (void)recio::flush(6); }

  RecordingDriver driver;  // the recording driver; installed by each test as it needs

 private:
  TempDir dir_{"trevan-graphics"};  // holds the message log
  std::string logPath_;             // the message log's file
};

}  // namespace trevan::testing
