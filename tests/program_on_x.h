// Test support for whole-program tests on a private X server: the server
// started for each test, a probe connection to look at the program's
// windows and act as the user, and the leak checker of the programs
// started told about the X libraries' own allocations.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "platform/testing/x11_probe.h"
#include "platform/testing/xvfb.h"
#include "tests/program_runner.h"

namespace trevan::testing {

class ProgramOnXTest : public ProgramTest {
 protected:
  void SetUp() override {
    server_ = std::make_unique<Xvfb>();
    if (xvfbMissing(server_.get())) return;
    ASSERT_NO_FATAL_FAILURE(ProgramTest::SetUp());
    probe_ = std::make_unique<XProbe>(server_->display());
    ASSERT_TRUE(probe_->ok());
    lsan_.emplace("LSAN_OPTIONS");
    suppressXLeaksInChildren((dir_ / "lsan.supp").string());
  }
  void TearDown() override {
    lsan_.reset();
    probe_.reset();
    server_.reset();
  }
  // Whether the test can run (the server started).
  bool serverRuns() const { return server_ && server_->running() && probe_; }

  std::unique_ptr<Xvfb> server_;
  std::unique_ptr<XProbe> probe_;
  std::optional<EnvSetting> lsan_;  // puts LSAN_OPTIONS back after the test
};

}  // namespace trevan::testing
